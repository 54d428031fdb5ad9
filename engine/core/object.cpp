/*
 * Gives each object, copies included, its own increasing id and its own life token.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
int nextId = 1;
}

Object::Object() : id_(nextId++), token_(std::make_shared<int>(0)) {}
Object::Object(const Object& other)
    : name_(other.name_), id_(nextId++), token_(std::make_shared<int>(0)) {}
Object::~Object() = default;

}  // namespace engine
