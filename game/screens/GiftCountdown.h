#pragma once
// How often the gift screens redraw a shown countdown.
inline constexpr int GiftCountdownRefreshMilliseconds = 10;
