#pragma once
// Helpers of the enhance operators that tests and other drivers read.

// Gamma exponent of the brightness/contrast/gamma operator for slider value v
// (0..1): e = (1 - v) * 1.99 + 0.005, squared when e >= 1.
float MP_BasicToolsExponent(float v);
