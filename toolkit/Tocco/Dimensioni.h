#pragma once
// Whether a component works with the 2D or the 3D physics world.
enum class Dimensioni : int { Dimensione2D = 0, Dimensione3D = 1 };
