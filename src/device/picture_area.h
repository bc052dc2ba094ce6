// The picture area: the rectangle inside the picture frame where the structure is drawn, in
// screen pixels with both bounds inclusive, and the origin of the projection in it. The
// origin's offsets are also the half width and half height that fitting the picture fills.
#pragma once

namespace zire {

inline constexpr int kPictureLeft = 76;
inline constexpr int kPictureTop = 56;
inline constexpr int kPictureRight = 625;
inline constexpr int kPictureBottom = 442;

// Relative to the area's top left corner.
inline constexpr int kPictureCentreX = 276;
inline constexpr int kPictureCentreY = 194;

}  // namespace zire
