#pragma once

// The colour record of on-screen notifications, passed by value.
struct FLinearColor {
  float R;
  float G;
  float B;
  float A;
};
