// Bindings of the HTTP tool family (global namespace) and of the HTTP client's types (host.Platform).
#include "assets/BindingParts.h"
#include "assets/DownloadFileHandler.h"
#include "assets/HttpRequestTool.h"
#include "assets/WebRequestUtil.h"
#include "platform/http/WebRequest.h"
#include "platform/script/Binder.h"
#include "platform/script/PlatformBindings.h"

namespace {

using namespace Platform;

// Hands a received body to scripts as ScriptBytes, built from the handler's pointer and size, so
// the byte vector itself needs no binding.
ScriptBytes BodyOf(const DownloadHandler& h) { return ScriptBytes(h.GetData().data(), h.GetData().size()); }

// Registers the client's types with DownloadHandler ahead of the classes that name it as their
// base. BindHttpTool runs this first, because its records, tool and file handler refer to these
// types.
void BindHttpClient(Binder& b) {
  // The quoted names are what scripts use, and they are independent of the C++ identifiers:
  // renaming an enumerator here leaves scripts working, while editing a string breaks them.
  b.Enum<WebRequestResult>("Platform.WebRequestResult")
      .Value("InProgress", WebRequestResult::InProgress)
      .Value("Success", WebRequestResult::Success)
      .Value("ConnectionError", WebRequestResult::ConnectionError)
      .Value("ProtocolError", WebRequestResult::ProtocolError)
      .Value("DataProcessingError", WebRequestResult::DataProcessingError);
  b.Class<DownloadHandler>("Platform.DownloadHandler")
      .ReadonlyProperty("data", &BodyOf)
      .ReadonlyProperty("text", &DownloadHandler::GetText)
      .ReadonlyProperty("isDone", &DownloadHandler::IsDone)
      .Method("Dispose", &DownloadHandler::Dispose);
  b.Class<DownloadHandlerBuffer>("Platform.DownloadHandlerBuffer").Base<DownloadHandler>().Constructor<>();
  // Bound without a constructor. Scripts reach it through a derived class such as
  // DownloadFileHandler, which names it as its base.
  b.Class<DownloadHandlerScript>("Platform.DownloadHandlerScript").Base<DownloadHandler>();
  b.Class<UploadHandlerRaw>("Platform.UploadHandlerRaw")
      .Constructor([](const ScriptBytes& data) {
        // The vector takes a copy of the script's bytes, so the upload does not depend on the
        // script's buffer after this call. A size of 0 gives an empty range and an empty body.
        return std::make_shared<UploadHandlerRaw>(std::vector<uint8_t>(data.Bytes(), data.Bytes() + data.Size()));
      })
      .ReadonlyProperty("data", [](const UploadHandlerRaw& u) { return ScriptBytes(u.GetData().data(), u.GetData().size()); })
      .Field("contentType", &UploadHandlerRaw::contentType);
  // Neither OpenAppend nor Write is bound: a script gets a stream from a download record's
  // fileStream and can read its length, for instance to work out where to resume, or close it.
  b.Class<FileStream>("Platform.FileStream")
      .ReadonlyProperty("Name", &FileStream::Name)
      .ReadonlyProperty("Length", &FileStream::Length)
      .ReadonlyProperty("IsOpen", &FileStream::IsOpen)
      .Method("Close", &FileStream::Close);
  // The event accessor spells out auto& because a plain lambda return would deduce a value;
  // subscriptions have to land on the operation's own event, not on a copy of it.
  b.Class<WebRequestAsyncOperation>("Platform.WebRequestAsyncOperation")
      .ReadonlyProperty("isDone", &WebRequestAsyncOperation::IsDone)
      .ReadonlyProperty("progress", &WebRequestAsyncOperation::Progress)
      .ReadonlyProperty("webRequest", &WebRequestAsyncOperation::GetWebRequest)
      .Event("completed", [](WebRequestAsyncOperation& o) -> auto& { return o.completed; });
  // The url goes through its getter and setter, the handlers and limits are plain fields, and
  // everything that reports the outcome is read-only, so a script cannot forge a result.
  b.Class<WebRequest>("Platform.WebRequest")
      .Constructor<std::string, std::string>()
      .StaticMethod("Get", &WebRequest::Get)
      .Property("url", &WebRequest::GetUrl, &WebRequest::SetUrl)
      .ReadonlyProperty("method", &WebRequest::GetMethod)
      .Method("SetRequestHeader", &WebRequest::SetRequestHeader)
      .Method("GetRequestHeader", &WebRequest::GetRequestHeader)
      .Field("uploadHandler", &WebRequest::uploadHandler)
      .Field("downloadHandler", &WebRequest::downloadHandler)
      .Field("disposeDownloadHandlerOnDispose", &WebRequest::disposeDownloadHandlerOnDispose)
      .Field("disposeUploadHandlerOnDispose", &WebRequest::disposeUploadHandlerOnDispose)
      .Field("timeout", &WebRequest::timeout)
      .Field("lowSpeedTimeout", &WebRequest::lowSpeedTimeout)
      .Field("redirectLimit", &WebRequest::redirectLimit)
      .Method("SendWebRequest", &WebRequest::SendWebRequest)
      .Method("Abort", &WebRequest::Abort)
      .Method("Dispose", &WebRequest::Dispose)
      .ReadonlyProperty("isDone", &WebRequest::IsDone)
      .ReadonlyProperty("result", &WebRequest::GetResult)
      .ReadonlyProperty("responseCode", &WebRequest::GetResponseCode)
      .ReadonlyProperty("error", &WebRequest::GetError)
      .ReadonlyProperty("downloadedBytes", &WebRequest::GetDownloadedBytes)
      .ReadonlyProperty("downloadProgress", &WebRequest::GetDownloadProgress)
      .Method("GetResponseHeader", &WebRequest::GetResponseHeader);
}

// A routine member as scripts call it: started on the tool, its handle returned.
template <class... A>
auto Started(Routine (HttpRequestTool::*member)(A...)) {
  // The deduced A... repeats the routine's own parameter list, so
  // Started(&HttpRequestTool::HttpGet) becomes a callable taking the tool, a url and two
  // callbacks. The arguments arrive by value and are moved into the routine, which has to own them
  // because it is still running after this call returns.
  return [member](HttpRequestTool& tool, A... args) { return tool.StartCoroutine((tool.*member)(std::move(args)...)); };
}

}  // namespace

void BindHttpTool(Binder& b) {
  BindHttpClient(b);
  b.Class<HttpRequestData>("HttpRequestData")
      .Constructor<>()
      .Field("url", &HttpRequestData::url)
      .Field("retryCount", &HttpRequestData::retryCount)
      .Field("successCallback", &HttpRequestData::successCallback)
      .Field("failCallback", &HttpRequestData::failCallback)
      .Field("request", &HttpRequestData::request);
  // Assigning a field checks nothing. The path, and for DownloadFileHandler also the MD5, are
  // checked when a download starts from the record, so a script may fill the fields in any order
  // before that.
  b.Class<HttpDownloadData>("HttpDownloadData")
      .Constructor<>()
      .Field("url", &HttpDownloadData::url)
      .Field("filePath", &HttpDownloadData::filePath)
      .Field("tempFilePath", &HttpDownloadData::tempFilePath)
      .Field("fileSize", &HttpDownloadData::fileSize)
      .Field("md5", &HttpDownloadData::md5)
      .Field("retryCount", &HttpDownloadData::retryCount)
      .Field("progress", &HttpDownloadData::progress)
      .Field("successCallback", &HttpDownloadData::successCallback)
      .Field("failCallback", &HttpDownloadData::failCallback)
      .Field("progressCallback", &HttpDownloadData::progressCallback)
      .Field("fileStream", &HttpDownloadData::fileStream)
      .Field("request", &HttpDownloadData::request);
  // The routines go through Started, so a script's call launches the download instead of returning
  // a Routine nobody runs. The two list getters return copies, since a lambda's deduced return
  // type drops references: a script that edits the list leaves the tool's own list alone, yet the
  // records in it are the shared ones.
  BindComponent<HttpRequestTool>(b, "HttpRequestTool")
      .StaticField("RETRY_COUNT", &HttpRequestTool::RETRY_COUNT)
      .Method("HttpGet", Started(&HttpRequestTool::HttpGet))
      .Method("DownloadFile", Started(&HttpRequestTool::DownloadFile))
      .Method("DownloadFiles", Started(&HttpRequestTool::DownloadFiles))
      .Method("HttpRequestDataDownloadFile", Started(&HttpRequestTool::HttpRequestDataDownloadFile))
      .ReadonlyProperty("m_HttpRequestDataList", [](const HttpRequestTool& t) { return t.m_HttpRequestDataList; })
      .ReadonlyProperty("m_HttpDownloadDataList", [](const HttpRequestTool& t) { return t.m_HttpDownloadDataList; });
  // The record is read-only here because the constructor opened the temp file and started the
  // hashing worker for that very record; replacing it later would pair the worker with another
  // file.
  b.Class<DownloadFileHandler>("DownloadFileHandler")
      .Base<DownloadHandlerScript>()
      .Constructor<std::shared_ptr<HttpDownloadData>>()
      .Field("HasExistFile", &DownloadFileHandler::HasExistFile)
      .ReadonlyField("m_HttpDownloadData", &DownloadFileHandler::m_HttpDownloadData)
      .Method("Dispose", &DownloadFileHandler::Dispose)
      .Method("ReceiveContentLength", &DownloadFileHandler::ReceiveContentLength)
      .Method("ReceiveData",
              [](DownloadFileHandler& h, const ScriptBytes& bytes, int32_t length) {
                // Clamps the script's length to the bytes really passed: with 10 bytes, a length
                // of 4 gives 4, 99 gives 10 and -1 gives 0. The result never exceeds a valid
                // int32_t, so the cast back loses nothing.
                size_t n = std::min<size_t>(bytes.Size(), length < 0 ? 0 : static_cast<size_t>(length));
                // With nothing to deliver the handler gets a null pointer and 0, which ReceiveData
                // answers with false.
                return h.ReceiveData(n ? bytes.Bytes() : nullptr, static_cast<int32_t>(n));
              })
      .Method("CompleteContent", &DownloadFileHandler::CompleteContent);
  // Only static functions are bound, with no constructor, so scripts call these on the class
  // itself.
  b.Class<WebRequestUtil>("WebRequestUtil")
      .StaticMethod("CreateSimplePost", &WebRequestUtil::CreateSimplePost)
      .StaticMethod("CreatePost", &WebRequestUtil::CreatePost)
      .StaticMethod("CreatePostWithContentType", &WebRequestUtil::CreatePostWithContentType)
      .StaticMethod("CreatePostFormData", &WebRequestUtil::CreatePostFormData)
      .StaticMethod("CreateGetWithContentType", &WebRequestUtil::CreateGetWithContentType)
      .StaticMethod("CreateGetFormData", &WebRequestUtil::CreateGetFormData);
  b.Class<WebRequestExtension>("WebRequestExtension").StaticMethod("GetAwaiter", &WebRequestExtension::GetAwaiter);
}
