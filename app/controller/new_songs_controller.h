#pragma once

#include "controller/base_controller.h"

// State of the new-songs screen.
class NewSongsController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
public:
    using BaseController::BaseController;
};
