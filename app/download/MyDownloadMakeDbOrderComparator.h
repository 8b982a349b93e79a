#pragma once

#include "module/MyModule.h"
#include "util/MyComparator.h"

#include <memory>

/// The order of a module list: by module code, code unit by code unit.
class MyDownloadMakeDbOrderComparator : public MyComparator<std::shared_ptr<MyModule>> {
public:
    int compare(const std::shared_ptr<MyModule>& a, const std::shared_ptr<MyModule>& b) const override
    {
        if (!a || !b)
            return 0;
        return QString::compare(a->moduleCode, b->moduleCode, Qt::CaseSensitive);
    }
};
