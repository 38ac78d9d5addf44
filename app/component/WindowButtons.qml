import QtQuick
import QtQuick.Window
import Varuno

// Minimise, maximise or restore, and close.
Row {
    id: buttons
    objectName: "windowButtons"
    Repeater {
        model: [
            { name: "minimize", glyph: Icons.minimize },
            { name: "maximize", glyph: buttons.Window.visibility === Window.Maximized ? FrameIcons.restore : Icons.maximize },
            { name: "close", glyph: Icons.close }
        ]
        delegate: Rectangle {
            required property var modelData
            objectName: "windowButton_" + modelData.name
            Accessible.role: Accessible.Button
            Accessible.name: Menksoft.controlName(modelData.name === "maximize" && buttons.Window.visibility === Window.Maximized
                                                  ? "restore" : modelData.name)
            Accessible.onPressAction: act()
            function act() {
                if (modelData.name === "minimize")
                    WindowControls.minimize(buttons)
                else if (modelData.name === "maximize")
                    WindowControls.toggleMaximize(buttons)
                else
                    WindowControls.close(buttons)
            }
            width: 40
            height: 30
            color: area.containsMouse ? (modelData.name === "close" ? "#E81123" : Qt.rgba(0, 0, 0, 0.06)) : "transparent"
            Text {
                anchors.centerIn: parent
                text: modelData.glyph
                font.family: Icons.family
                Accessible.ignored: true
                font.pixelSize: 16
                color: area.containsMouse && modelData.name === "close" ? "white" : Theme.hint
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: parent.act()
            }
        }
    }
}
