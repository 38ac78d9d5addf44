import QtQuick
import Varuno

// Mongolian typing through Latin keys for a rotated text field: put the field inside (or
// name it in `field`). The owner configures the field; this only adds the two boxes.
Item {
    id: input
    property Item field: null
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
    ImeHintBox { ime: imeState }
}
