/*
 * Registers the recorder component with the engine, so templates can name it.
 */
#include "InterfacciaTestUtil.h"

ENGINE_REGISTER_COMPONENT(uikit_test::Registro, engine::Component)
