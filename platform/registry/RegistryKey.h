// A key of the registry tree: its sub-keys, sorted without regard to case, and its values, in
// the order they were first written. Not locked itself: the Registry that owns the tree holds
// its mutex around every use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/NoCase.h"
#include "platform/registry/RegistryValue.h"

namespace platform {

class RegistryKey : public std::enable_shared_from_this<RegistryKey> {
public:
    // The phone's limits: a key name has at most 255 characters, a path at most 512 levels.
    static constexpr size_t kMaxNameLength = 255;
    static constexpr size_t kMaxDepth = 512;
    static constexpr size_t kMaxValueNameLength = 16383;

    struct NamedValue {
        std::u16string name;  // empty for the default value
        RegistryValue value;
    };
    using Children = std::map<std::u16string, std::shared_ptr<RegistryKey>, registry::NoCaseLess>;

    RegistryKey(std::u16string name, RegistryKey* parent);
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    const std::u16string& name() const { return name_; }
    RegistryKey* parent() const { return parent_; }
    size_t depth() const { return depth_; }
    // A deleted key stays alive while handles name it, but every call on it fails.
    bool deleted() const { return deleted_; }

    RegistryKey* child(std::u16string_view name) const;
    // The existing child of that name, or a new one; `created` tells which.
    RegistryKey& obtainChild(std::u16string_view name, bool* created = nullptr);
    // Removes the child and its whole subtree, marking each key deleted.
    bool removeChild(std::u16string_view name);
    const Children& children() const { return children_; }

    const RegistryValue* value(std::u16string_view name) const;
    void setValue(std::u16string_view name, RegistryValue value);
    bool removeValue(std::u16string_view name);
    const std::vector<NamedValue>& values() const { return values_; }

    // Marks this key and its subtree deleted and detaches them (used for whole hives too).
    void markDeleted();

private:
    std::u16string name_;
    RegistryKey* parent_;
    size_t depth_;
    bool deleted_ = false;
    Children children_;
    std::vector<NamedValue> values_;
    // Position of each value in values_, so a key with many values loads in good time.
    std::map<std::u16string, size_t, registry::NoCaseLess> valueIndex_;
};

}  // namespace platform
