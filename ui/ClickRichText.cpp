#include "ui/ClickRichText.h"

#include "platform/uikit/RichText.h"

using namespace Platform;

void ClickRichText::OnPointerClick(PointerEventData& eventData) {
  Vector2 position = eventData.position;
  RichText* text = GetComponent<RichText>();
  if (!text) return;
  int link = RichTextUtilities::FindIntersectingLink(text, Vector3{position.x, position.y, 0});
  if (link < 0) return;
  const RichTextInfo& info = text->GetTextInfo();
  if (link >= static_cast<int>(info.linkInfo.size())) return;
  std::string id = info.linkInfo[link].GetLinkID();
  onClick.Raise(id);
}
