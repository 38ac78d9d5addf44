#pragma once

#include "main/registry.h"

// Endpoint groups are registered on first use and kept for the whole run.
template<typename T>
T *provider()
{
    auto &registry = Registry::instance();
    if (!registry.isRegistered<T>()) {
        auto *p = registry.put(new T);
        p->onInit();
        return p;
    }
    return registry.find<T>();
}
