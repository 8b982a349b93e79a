#pragma once

#include "util/MyComparator.h"

#include <memory>

class MyDb;

/// Orders module databases by module code, character code by character code;
/// absent entries go last.
class MyDbUtilOrderComparator : public MyComparator<std::shared_ptr<MyDb>> {
public:
    int compare(const std::shared_ptr<MyDb>& a, const std::shared_ptr<MyDb>& b) const override;
};
