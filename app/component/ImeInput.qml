import QtQuick
import Varuno

// Mongolian typing through Latin keys for a rotated text field: put the field inside (or
// name it in `field`). The owner configures the field; this only adds the two boxes.
Item {
    id: input
    property Item field: null
    // What the hint box must leave free: the field's dialog card or its part of the page.
    property Item hintAvoid: null
    readonly property alias ime: imeState

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    ImeInputState {
        id: imeState
        field: input.field
    }
    Component.onCompleted: {
        if (!input.field)
            input.field = imeState.findField(input)
    }

    ImeCandidateBox { ime: imeState }
    ImeHintBox {
        ime: imeState
        avoid: input.hintAvoid
    }
}
