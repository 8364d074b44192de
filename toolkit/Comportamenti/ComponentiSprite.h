#pragma once
// Visual details authored in the scenes:
// - SpriteStretcher: a sliced sprite stretched between two anchors (a bar, a cord, a bridge).
// - SpriteGroup: a group of sprites faded or tinted together.
// - RandomSpriteCasuale: an object showing a random, or cycling, sprite from a list.
// - OmbraLineRenderer: a line that copies another line, shifted or with fixed coordinates.
// - RompiMesh: swaps an intact object for its prepared broken version, the pieces flying on.
//
// Each of them has its own header; this one includes them all.
#include "toolkit/Comportamenti/SpriteStretcher.h"
#include "toolkit/Comportamenti/SpriteGroup.h"
#include "toolkit/Comportamenti/RandomSpriteCasuale.h"
#include "toolkit/Comportamenti/OmbraLineRenderer.h"
#include "toolkit/Comportamenti/RompiMesh.h"
