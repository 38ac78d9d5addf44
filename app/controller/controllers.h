#pragma once

#include "controller/base_controller.h"
#include "main/registry.h"

#include <QString>
#include <utility>

class UserUtil;

// Where page and dialog controllers come from: each is made for its owner (a route or a
// dialog), registered under its type and tag, started, reloaded on sign-in, and closed and
// removed when its owner closes.
class Controllers
{
public:
    Controllers(Registry *registry, UserUtil *user) : m_registry(registry), m_user(user) {}

    // A tag already taken keeps its controller, whose state stays intact.
    template<typename T, typename... Args>
    T *bind(const QString &tag, const QString &owner, Args &&...args)
    {
        if (m_registry->isRegistered<T>(tag))
            return m_registry->find<T>(tag);
        T *controller = m_registry->put(new T(std::forward<Args>(args)...), tag, owner,
                                        [](QObject *o) { static_cast<BaseController *>(o)->onClose(); });
        controller->followSignIn(m_user);
        controller->onInit();
        return controller;
    }
    // The started controller of that type and tag, or null.
    template<typename T>
    T *find(const QString &tag = {}) const
    {
        return m_registry->isRegistered<T>(tag) ? m_registry->find<T>(tag) : nullptr;
    }
    // Closes and removes what the owner bound.
    void closeOwnedBy(const QString &owner) { m_registry->removeOwnedBy(owner); }

private:
    Registry *m_registry;
    UserUtil *m_user;
};
