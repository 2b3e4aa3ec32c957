#pragma once
// Thread-compatible: one message split off by a stream's parser, owned by one thread at a time (made on
// the network thread, handed to the main thread with the command that carries it).
//
// The network layer does not know what a message is: the parser's layer decides (the RPC layer puts a
// decoded script RPC or an engine message in it). A NetworkMessage holds one value of any movable type,
// in place when it fits (no allocation for the message kinds of the RPC layer), and hands it back only
// as the type it was made with.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameApp::Engine::Network {

class NetworkMessage {
 public:
  static constexpr size_t kInlineSize = 48;

  NetworkMessage() = default;
  template <class T, class D = std::decay_t<T>, class = std::enable_if_t<!std::is_same_v<D, NetworkMessage>>>
  NetworkMessage(T&& value) {  // NOLINT: implicit, as a variant is
    Emplace<D>(std::forward<T>(value));
  }
  NetworkMessage(NetworkMessage&& other) noexcept { MoveFrom(other); }
  NetworkMessage& operator=(NetworkMessage&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  NetworkMessage(const NetworkMessage&) = delete;
  NetworkMessage& operator=(const NetworkMessage&) = delete;
  ~NetworkMessage() { Reset(); }

  // Replaces the held value with a new T made from `args`.
  template <class T, class... A>
  T& Emplace(A&&... args) {
    Reset();
    T* made;
    if constexpr (Inline<T>) {
      made = ::new (static_cast<void*>(m_Storage)) T(std::forward<A>(args)...);
    } else {
      made = new T(std::forward<A>(args)...);
      *reinterpret_cast<T**>(m_Storage) = made;
    }
    m_Ops = &OpsOf<T>;
    return *made;
  }
  // The held value when it was made as a T, else null.
  template <class T>
  T* Get() {
    return m_Ops == &OpsOf<T> ? Ptr<T>() : nullptr;
  }
  template <class T>
  const T* Get() const {
    return m_Ops == &OpsOf<T> ? const_cast<NetworkMessage*>(this)->Ptr<T>() : nullptr;
  }
  template <class T>
  bool Is() const {
    return m_Ops == &OpsOf<T>;
  }
  bool Empty() const { return m_Ops == nullptr; }
  void Reset() {
    if (m_Ops) m_Ops->destroy(m_Storage);
    m_Ops = nullptr;
  }

 private:
  struct Ops {
    void (*move)(void* to, void* from);  // move-constructs at `to`, destroys `from`
    void (*destroy)(void* at);
  };
  template <class T>
  static constexpr bool Inline = sizeof(T) <= kInlineSize && alignof(T) <= alignof(std::max_align_t) &&
                                 std::is_nothrow_move_constructible_v<T>;
  template <class T>
  T* Ptr() {
    if constexpr (Inline<T>)
      return std::launder(reinterpret_cast<T*>(m_Storage));
    else
      return *reinterpret_cast<T**>(m_Storage);
  }
  template <class T>
  static void MoveValue(void* to, void* from) {
    if constexpr (Inline<T>) {
      T* src = std::launder(reinterpret_cast<T*>(from));
      ::new (to) T(std::move(*src));
      src->~T();
    } else {
      *reinterpret_cast<T**>(to) = *reinterpret_cast<T**>(from);
    }
  }
  template <class T>
  static void DestroyValue(void* at) {
    if constexpr (Inline<T>)
      std::launder(reinterpret_cast<T*>(at))->~T();
    else
      delete *reinterpret_cast<T**>(at);
  }
  template <class T>
  static constexpr Ops OpsOf{&MoveValue<T>, &DestroyValue<T>};

  void MoveFrom(NetworkMessage& other) noexcept {
    if (!other.m_Ops) return;
    other.m_Ops->move(m_Storage, other.m_Storage);
    m_Ops = other.m_Ops;
    other.m_Ops = nullptr;
  }

  const Ops* m_Ops = nullptr;
  alignas(std::max_align_t) unsigned char m_Storage[kInlineSize];
};

using NetworkMessageList = std::vector<NetworkMessage>;

}  // namespace GameApp::Engine::Network
