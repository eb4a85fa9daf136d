#pragma once
// The lookup modes the page object's operations take as numbers, by name, so
// that a call site says how it looks: fieldValue("total", FindBy::Id).

// findElement, fieldValue and setFieldValue; clickLink and clickButton
// in their first two modes.
namespace FindBy {
inline constexpr int Id = 0;
inline constexpr int Name = 1;
} // namespace FindBy

// clickLink.
namespace LinkBy {
inline constexpr int Id = 0;
inline constexpr int Name = 1;
inline constexpr int Position = 2; // 1-based among the document's links
inline constexpr int Text = 3;     // the link's innerText matches
inline constexpr int Href = 4;     // the link's href matches
} // namespace LinkBy

// clickButton: positions and values count input buttons only.
namespace ButtonBy {
inline constexpr int Id = 0;
inline constexpr int Name = 1;
inline constexpr int Position = 2;
inline constexpr int Value = 3;    // the button's caption matches
inline constexpr int ImageSrc = 4; // an image input whose src matches
} // namespace ButtonBy

// selectList, findFrame, findFrameElement, findForm and submitForm.
namespace MemberBy {
inline constexpr int Name = 0;
inline constexpr int Id = 1;
inline constexpr int Position = 2; // 1-based
} // namespace MemberBy
