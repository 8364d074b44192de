#pragma once
// The 3D physics module: bodies, colliders, contacts, queries and the layer pairs a template
// ignores.
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/IgnoreLayerCollisions.h"
#include "engine/physics3d/PhysicMaterial.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
