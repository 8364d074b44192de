/*
 * Registers the invisible graphic as a component with no authored fields of its own.
 */
#include "toolkit/Interfaccia/NonDrawingImage.h"

void NonDrawingImage::Reflect(engine::Reflector<NonDrawingImage>&) {}

ENGINE_REGISTER_COMPONENT(NonDrawingImage, engine::Graphic)
