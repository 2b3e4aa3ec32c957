/*
 * Declares the types through which a host and V8's inspector talk to each other. The host creates
 * a V8Inspector with its client, announces contexts under a group id, and connects a session to
 * that group for each debugger. Protocol messages enter through the session and leave through the
 * Channel given to connect, while the client receives the callbacks the engine needs from its
 * host, such as holding a pause. Text crosses as borrowed StringViews or owned StringBuffers.
 */
#pragma once
// The public interface of V8's inspector as V8 10.2 (Debian's libnode108) lays it out. Debian's
// libnode-dev ships no v8-inspector.h although libnode.so exports the inspector, so the declarations
// we use are written here. The order of the virtual methods is the library's ABI: every class keeps
// all of its virtual slots, in the library's order, even those we never call. Unused protocol types
// are only forward-declared. The layout was checked against the vtables libnode.so exports
// (V8InspectorImpl, V8InspectorSessionImpl and a V8InspectorClient subclass); the CDP round-trip test
// in ScriptDebugger_test.cpp fails loudly if it ever drifts.
#include <v8.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace v8_inspector {

namespace protocol {
namespace Debugger::API {
// An incomplete type is enough to declare a method returning a unique_ptr to it. Calling such a
// method would need the full type, to destroy the result.
class SearchMatch;
}
namespace Runtime::API {
class RemoteObject;
class StackTrace;
class StackTraceId;
// Complete only so that the client's default below compiles; the inspector's own type has a
// virtual destructor too, and we never make one.
class WebDriverValue {
 public:
  virtual ~WebDriverValue() = default;
};
}  // namespace Runtime::API
namespace Schema::API {
class Domain;
}
}  // namespace protocol

// Borrows its characters, so the text must outlive the view. The library reads these fields
// directly, which makes their order and types as binding as the virtual slots.
class V8_EXPORT StringView {
 public:
  StringView() : m_is8Bit(true), m_length(0), m_characters8(nullptr) {}
  StringView(const uint8_t* characters, size_t length) : m_is8Bit(true), m_length(length), m_characters8(characters) {}
  StringView(const uint16_t* characters, size_t length)
      : m_is8Bit(false), m_length(length), m_characters16(characters) {}

  bool is8Bit() const { return m_is8Bit; }
  size_t length() const { return m_length; }
  const uint8_t* characters8() const { return m_characters8; }
  const uint16_t* characters16() const { return m_characters16; }

 private:
  bool m_is8Bit;
  // Counts characters, not bytes: a 16-bit view of length 3 covers 6 bytes.
  size_t m_length;
  // `m_is8Bit` tells which pointer is set; check it before calling characters8 or characters16.
  union {
    const uint8_t* m_characters8;
    const uint16_t* m_characters16;
  };
};

// Owns its text, unlike StringView. A view from string() is good only while the buffer lives, so
// keep the buffer until the characters have been used.
class V8_EXPORT StringBuffer {
 public:
  virtual ~StringBuffer() = default;
  virtual StringView string() const = 0;
  // Copies the characters.
  static std::unique_ptr<StringBuffer> create(StringView);
};

// Describes a context to contextCreated. It holds a local handle and borrowed views, so build it
// inside a handle scope and keep the texts alive through the call. The library reads the fields at
// their offsets: do not reorder them.
class V8_EXPORT V8ContextInfo {
 public:
  V8ContextInfo(v8::Local<v8::Context> context, int contextGroupId, StringView humanReadableName)
      : context(context), contextGroupId(contextGroupId), humanReadableName(humanReadableName) {}

  v8::Local<v8::Context> context;
  // Ties the context to sessions: connect takes the same number, and a session serves the contexts
  // of its group.
  int contextGroupId;  // non-zero
  StringView humanReadableName;
  StringView origin;
  StringView auxData;
  bool hasMemoryOnConsole = false;

  // Gives the inspector's own id for a context, the number contextById takes to go the other way.
  static int executionContextId(v8::Local<v8::Context> context);

  V8ContextInfo(const V8ContextInfo&) = delete;
  V8ContextInfo& operator=(const V8ContextInfo&) = delete;
};

class V8StackTrace;
struct V8StackTraceId;
class V8DebuggerId;

// One debugger's connection to a context group, owned by whoever called connect. It must not be
// deleted while one of its dispatches is still on the stack.
class V8_EXPORT V8InspectorSession {
 public:
  virtual ~V8InspectorSession() = default;

  class V8_EXPORT Inspectable {
   public:
    virtual v8::Local<v8::Value> get(v8::Local<v8::Context>) = 0;
    virtual ~Inspectable() = default;
  };
  class V8_EXPORT CommandLineAPIScope {
   public:
    virtual ~CommandLineAPIScope() = default;
  };

  virtual void addInspectedObject(std::unique_ptr<Inspectable>) = 0;
  // Replies may reach the Channel before this returns. A message can also run script that hits a
  // breakpoint, so the call may stay on the stack while a nested message loop dispatches further
  // messages.
  virtual void dispatchProtocolMessage(StringView message) = 0;
  // Serialized session state, which can be handed to connect to restore the session's settings.
  virtual std::vector<uint8_t> state() = 0;
  virtual std::vector<std::unique_ptr<protocol::Schema::API::Domain>> supportedDomains() = 0;
  virtual std::unique_ptr<CommandLineAPIScope> initializeCommandLineAPIScope(int executionContextId) = 0;
  // Takes effect when script next executes, so it can be called with no script running;
  // cancelPauseOnNextStatement withdraws it.
  virtual void schedulePauseOnNextStatement(StringView breakReason, StringView breakDetails) = 0;
  virtual void cancelPauseOnNextStatement() = 0;
  // Pauses at once, at the script code currently on the stack, in contrast to
  // schedulePauseOnNextStatement.
  virtual void breakProgram(StringView breakReason, StringView breakDetails) = 0;
  virtual void setSkipAllPauses(bool) = 0;
  virtual void resume(bool setTerminateOnResume = false) = 0;
  virtual void stepOver() = 0;
  virtual std::vector<std::unique_ptr<protocol::Debugger::API::SearchMatch>> searchInTextByLines(StringView text,
                                                                                                 StringView query,
                                                                                                 bool caseSensitive,
                                                                                                 bool isRegex) = 0;
  virtual std::unique_ptr<protocol::Runtime::API::RemoteObject> wrapObject(v8::Local<v8::Context>, v8::Local<v8::Value>,
                                                                           StringView groupName,
                                                                           bool generatePreview) = 0;
  virtual bool unwrapObject(std::unique_ptr<StringBuffer>* error, StringView objectId, v8::Local<v8::Value>*,
                            v8::Local<v8::Context>*, std::unique_ptr<StringBuffer>* objectGroup) = 0;
  virtual void releaseObjectGroup(StringView) = 0;
  virtual void triggerPreciseCoverageDeltaUpdate(StringView occasion) = 0;
};

// The host's side of the inspector. Each method has a default, so a subclass overrides just what
// it needs; keep `override` on those, since a mismatched signature would otherwise add a new
// virtual instead of filling the library's slot.
class V8_EXPORT V8InspectorClient {
 public:
  virtual ~V8InspectorClient() = default;

  // Has to keep dispatching protocol messages until quitMessageLoopOnPause is called, because
  // returning lets the script go on. The default returns immediately, so breakpoints would not
  // hold.
  virtual void runMessageLoopOnPause(int /*contextGroupId*/) {}
  // Arrives from inside a dispatch made by the nested loop, so it should just signal that loop to
  // end.
  virtual void quitMessageLoopOnPause() {}
  virtual void runIfWaitingForDebugger(int /*contextGroupId*/) {}
  virtual void muteMetrics(int) {}
  virtual void unmuteMetrics(int) {}
  virtual void beginUserGesture() {}
  virtual void endUserGesture() {}
  virtual std::unique_ptr<protocol::Runtime::API::WebDriverValue> serializeToWebDriverValue(v8::Local<v8::Value>, int) {
    return nullptr;
  }
  virtual std::unique_ptr<StringBuffer> valueSubtype(v8::Local<v8::Value>) { return nullptr; }
  virtual std::unique_ptr<StringBuffer> descriptionForValueSubtype(v8::Local<v8::Context>, v8::Local<v8::Value>) {
    return nullptr;
  }
  virtual bool isInspectableHeapObject(v8::Local<v8::Object>) { return true; }
  virtual v8::Local<v8::Context> ensureDefaultContextInGroup(int) { return v8::Local<v8::Context>(); }
  virtual void beginEnsureAllContextsInGroup(int) {}
  virtual void endEnsureAllContextsInGroup(int) {}
  virtual void installAdditionalCommandLineAPI(v8::Local<v8::Context>, v8::Local<v8::Object>) {}
  virtual void consoleAPIMessage(int, v8::Isolate::MessageErrorLevel, const StringView&, const StringView&, unsigned,
                                 unsigned, V8StackTrace*) {}
  virtual v8::MaybeLocal<v8::Value> memoryInfo(v8::Isolate*, v8::Local<v8::Context>) {
    return v8::MaybeLocal<v8::Value>();
  }
  virtual void consoleTime(const StringView&) {}
  virtual void consoleTimeEnd(const StringView&) {}
  virtual void consoleTimeStamp(const StringView&) {}
  virtual void consoleClear(int) {}
  // Supplies timestamps for console messages, in milliseconds; with the default they would all
  // carry time 0.
  virtual double currentTimeMS() { return 0; }
  typedef void (*TimerCallback)(void*);
  virtual void startRepeatingTimer(double, TimerCallback, void*) {}
  virtual void cancelTimer(void*) {}
  virtual bool canExecuteScripts(int) { return true; }
  virtual void maxAsyncCallStackDepthChanged(int) {}
  // A null result leaves the script's resource name in use as its URL.
  virtual std::unique_ptr<StringBuffer> resourceNameToUrl(const StringView&) { return nullptr; }
  // 0 lets the inspector pick a random id.
  virtual int64_t generateUniqueId() { return 0; }
  virtual void dispatchError(v8::Local<v8::Context>, v8::Local<v8::Message>, v8::Local<v8::Value>) {}
};

class V8_EXPORT V8Inspector {
 public:
  // The client is passed as a plain pointer and stays the caller's; it must outlive the inspector.
  static std::unique_ptr<V8Inspector> create(v8::Isolate*, V8InspectorClient*);
  virtual ~V8Inspector() = default;

  virtual void contextCreated(const V8ContextInfo&) = 0;
  // Call this while the context is still alive, to pair with the earlier contextCreated.
  virtual void contextDestroyed(v8::Local<v8::Context>) = 0;
  virtual void resetContextGroup(int contextGroupId) = 0;
  virtual v8::MaybeLocal<v8::Context> contextById(int contextId) = 0;
  // Returns a V8DebuggerId by value in the library; declared with an opaque stand-in we never call.
  virtual void uniqueDebuggerIdSlot(int contextId) = 0;
  virtual void idleStarted() = 0;
  virtual void idleFinished() = 0;
  // `task` serves as an identity: the started, finished and canceled calls must pass the same
  // pointer. A recurring task stays known after it finishes, until it is canceled.
  virtual void asyncTaskScheduled(StringView taskName, void* task, bool recurring) = 0;
  virtual void asyncTaskCanceled(void* task) = 0;
  virtual void asyncTaskStarted(void* task) = 0;
  virtual void asyncTaskFinished(void* task) = 0;
  virtual void allAsyncTasksCanceled() = 0;
  // Returns a V8StackTraceId by value in the library; never called here.
  virtual void storeCurrentStackTraceSlot(StringView description) = 0;
  virtual void externalAsyncTaskStarted(const V8StackTraceId& parent) = 0;
  virtual void externalAsyncTaskFinished(const V8StackTraceId& parent) = 0;
  // Returns the id that exceptionRevoked expects, should the exception turn out to be handled
  // later.
  virtual unsigned exceptionThrown(v8::Local<v8::Context>, StringView message, v8::Local<v8::Value> exception,
                                   StringView detailedMessage, StringView url, unsigned lineNumber,
                                   unsigned columnNumber, std::unique_ptr<V8StackTrace>, int scriptId) = 0;
  virtual void exceptionRevoked(v8::Local<v8::Context>, unsigned exceptionId, StringView message) = 0;
  virtual bool associateExceptionData(v8::Local<v8::Context>, v8::Local<v8::Value> exception, v8::Local<v8::Name> key,
                                      v8::Local<v8::Value> value) = 0;

  // Implemented by the host to carry messages to the debugger. The session keeps the plain pointer
  // given to connect, so the channel must outlive it.
  class V8_EXPORT Channel {
   public:
    virtual ~Channel() = default;
    // `callId` repeats the id of the request being answered; notifications answer no request and
    // so have none.
    virtual void sendResponse(int callId, std::unique_ptr<StringBuffer> message) = 0;
    virtual void sendNotification(std::unique_ptr<StringBuffer> message) = 0;
    virtual void flushProtocolNotifications() = 0;
  };
  virtual std::unique_ptr<V8InspectorSession> connect(int contextGroupId, Channel*, StringView state) = 0;
  virtual std::unique_ptr<V8StackTrace> createStackTrace(v8::Local<v8::StackTrace>) = 0;
  virtual std::unique_ptr<V8StackTrace> captureStackTrace(bool fullStack) = 0;
};

}  // namespace v8_inspector
