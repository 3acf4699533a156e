#pragma once
// Base of everything a scene holds (objects, transforms, components): it carries the
// liveness flag that weak handles read, so a destroyed instance counts as none.
#include <memory>

namespace velmora {

class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<bool>& aliveToken() const { return alive_; }
    bool isDestroyed() const { return !*alive_; }

protected:
    void MarkDestroyed() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace velmora
