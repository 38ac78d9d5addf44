#pragma once

#include "controller/base_controller.h"

// State of the singer list.
class SingersController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
public:
    using BaseController::BaseController;
};
