#pragma once
// PeltoFramework: the framework's static helper library, one namespace whose operations are
// declared in the part headers of each folder. Include this header for all of them.
//
// Every PeltoFramework/<Folder>/PeltoFramework<Topic>.h belongs here. The save packets
// (Libreria/PacchettoSalvataggio.h) are left out because they bring the JSON library: include
// that header in .cpp files that save values.
#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "PeltoFramework/Libreria/PeltoFrameworkForme.h"
#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Libreria/PeltoFrameworkReflection.h"
#include "PeltoFramework/Libreria/PeltoFrameworkScene.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
