#include <gtest/gtest.h>
#include "Games/Dama/ControllerDama.h"
TEST(DamaSmoke, Builds) {}
