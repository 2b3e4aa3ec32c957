#pragma once
// The names of the events the account SDK's listener proxies put on the SDK event queue; each field
// holds its own name. Read-only for scripts.
#include <string>

namespace QXGame::Union {

class VLMEvent {
 public:
  static const std::string RegistSuc, RegistFail, RegistError;
  static const std::string LoginSuc, LoginFail, LoginError, LoginViewClose;
  static const std::string BindIDCardSuc, BindIDCardFail, BindIDCardViewClose;
  static const std::string BindPhoneSuc, BindPhoneFail, BindPhoneViewClose;
  static const std::string PaySuc, PayFail, PayViewClose;
};

}  // namespace QXGame::Union
