#pragma once
// The 3D physics module: bodies, colliders, contacts and queries.
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/PhysicMaterial.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
