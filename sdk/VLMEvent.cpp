#include "sdk/VLMEvent.h"

namespace QXGame::Union {

const std::string VLMEvent::RegistSuc = "RegistSuc";
const std::string VLMEvent::RegistFail = "RegistFail";
const std::string VLMEvent::RegistError = "RegistError";
const std::string VLMEvent::LoginSuc = "LoginSuc";
const std::string VLMEvent::LoginFail = "LoginFail";
const std::string VLMEvent::LoginError = "LoginError";
const std::string VLMEvent::LoginViewClose = "LoginViewClose";
const std::string VLMEvent::BindIDCardSuc = "BindIDCardSuc";
const std::string VLMEvent::BindIDCardFail = "BindIDCardFail";
const std::string VLMEvent::BindIDCardViewClose = "BindIDCardViewClose";
const std::string VLMEvent::BindPhoneSuc = "BindPhoneSuc";
const std::string VLMEvent::BindPhoneFail = "BindPhoneFail";
const std::string VLMEvent::BindPhoneViewClose = "BindPhoneViewClose";
const std::string VLMEvent::PaySuc = "PaySuc";
const std::string VLMEvent::PayFail = "PayFail";
const std::string VLMEvent::PayViewClose = "PayViewClose";

}  // namespace QXGame::Union
