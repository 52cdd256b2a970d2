#include "platform/registry/RegistryKey.h"

namespace platform {

RegistryKey::RegistryKey(std::u16string name, RegistryKey* parent)
    : name_(std::move(name)), parent_(parent), depth_(parent ? parent->depth_ + 1 : 0) {}

RegistryKey* RegistryKey::child(std::u16string_view name) const {
    auto it = children_.find(name);
    return it == children_.end() ? nullptr : it->second.get();
}

RegistryKey& RegistryKey::obtainChild(std::u16string_view name, bool* created) {
    auto it = children_.find(name);
    if (created) *created = it == children_.end();
    if (it != children_.end()) return *it->second;
    auto key = std::make_shared<RegistryKey>(std::u16string(name), this);
    RegistryKey& result = *key;
    children_.emplace(std::u16string(name), std::move(key));
    return result;
}

bool RegistryKey::removeChild(std::u16string_view name) {
    auto it = children_.find(name);
    if (it == children_.end()) return false;
    std::shared_ptr<RegistryKey> doomed = std::move(it->second);
    children_.erase(it);
    doomed->markDeleted();
    return true;
}

const RegistryValue* RegistryKey::value(std::u16string_view name) const {
    auto it = valueIndex_.find(name);
    return it == valueIndex_.end() ? nullptr : &values_[it->second].value;
}

void RegistryKey::setValue(std::u16string_view name, RegistryValue value) {
    auto it = valueIndex_.find(name);
    if (it != valueIndex_.end()) {
        values_[it->second].value = std::move(value);  // the name keeps the case it was first written with
        return;
    }
    valueIndex_.emplace(std::u16string(name), values_.size());
    values_.push_back({std::u16string(name), std::move(value)});
}

bool RegistryKey::removeValue(std::u16string_view name) {
    auto it = valueIndex_.find(name);
    if (it == valueIndex_.end()) return false;
    size_t position = it->second;
    valueIndex_.erase(it);
    values_.erase(values_.begin() + std::ptrdiff_t(position));
    for (auto& [n, p] : valueIndex_)
        if (p > position) --p;
    return true;
}

void RegistryKey::markDeleted() {
    deleted_ = true;
    parent_ = nullptr;
    for (auto& [name, child] : children_) child->markDeleted();
}

}  // namespace platform
