#pragma once

#include "controller/base_controller.h"

// State of the home tab.
class HomeController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
public:
    using BaseController::BaseController;
};
