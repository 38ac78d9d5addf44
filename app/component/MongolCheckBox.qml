import QtQuick
import QtQuick.Controls
import Varuno

// A check box with its label read vertically below it.
Column {
    id: box
    property alias checked: check.checked
    property string text
    signal toggled()
    spacing: 2
    CheckBox {
        id: check
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.name: Menksoft.toUnicode(box.text)
        onToggled: box.toggled()
    }
    MongolText {
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.ignored: true
        text: box.text
        MouseArea {
            anchors.fill: parent
            onClicked: { check.toggle(); box.toggled() }
        }
    }
}
