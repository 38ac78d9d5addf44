import QtQuick
import QtQuick.Controls
import Varuno

// Tells how a double Shift switches Mongolian input; shown as the field takes focus, at the
// field's top right, or, when given the area `avoid` (the field's dialog card or its part of
// the page), beside that area: right of it, else left, below or above, wherever it fits
// inside the window.
Popup {
    id: box
    required property ImeInputState ime
    property Item avoid: null

    objectName: "imeHintBox"
    parent: Overlay.overlay
    readonly property real gap: 8
    readonly property point place: {
        const free = box.avoid
        const room = box.parent
        if (!free || !room || !box.ime.hintBoxShown)
            return box.ime.hintBoxPosition
        // Read so that the place follows the area as it moves or the window changes size.
        void [free.x, free.y, free.width, free.height, room.width, room.height]
        const a = free.mapToItem(room, 0, 0, free.width, free.height)
        const w = box.width, h = box.height, g = box.gap
        const clampX = v => Math.max(g, Math.min(v, room.width - w - g))
        const clampY = v => Math.max(g, Math.min(v, room.height - h - g))
        if (a.x + a.width + g + w <= room.width - g)
            return Qt.point(a.x + a.width + g, clampY(a.y))
        if (a.x - g - w >= g)
            return Qt.point(a.x - g - w, clampY(a.y))
        if (a.y + a.height + g + h <= room.height - g)
            return Qt.point(clampX(a.x), a.y + a.height + g)
        if (a.y - g - h >= g)
            return Qt.point(clampX(a.x), a.y - g - h)
        return Qt.point(clampX(a.x + a.width + g), clampY(a.y))
    }
    x: place.x
    y: place.y
    // A click puts it away, so it never keeps a button beside the field out of reach.
    property bool dismissed: false
    // A hidden dialog keeps its field's focus, so the field's own visibility counts too.
    visible: ime.hintBoxShown && !dismissed && ime.field !== null && ime.field.visible
    Connections {
        target: box.ime
        function onStateChanged() {
            if (!box.ime.hintBoxShown)
                box.dismissed = false
        }
    }
    closePolicy: Popup.NoAutoClose
    padding: 8
    background: Rectangle {
        color: Theme.background
        border.width: 1
        border.color: Theme.divider
    }
    // Wrapped so that the popup sizing its content does not fight the text's own height.
    // Named parts inside: made at once rather than deferred, which these small boxes can afford.
    // qmllint disable deferred-property-id
    contentItem: Item {
        implicitWidth: hint.implicitWidth
        implicitHeight: hint.height
        MouseArea {
            objectName: "imeHintDismiss"
            anchors.fill: parent
            onClicked: box.dismissed = true
        }
        MongolText {
            id: hint
            objectName: "imeHintText"
            anchors.centerIn: parent
            text: box.ime.hintText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            // Beside an area, taller than the candidate box may be, so it stays narrow enough
            // to stand beside a dialog at the window's first size.
            height: Math.min(naturalHeight,
                             (box.avoid ? 2 : 1) * box.ime.boxMaxHeight - box.topPadding - box.bottomPadding,
                             (box.parent ? box.parent.height : 0) - 2 * box.gap - box.topPadding - box.bottomPadding)
        }
    }
}
