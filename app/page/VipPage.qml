import QtQuick
import Varuno

// Where navigation to the membership area lands for now.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    objectName: "vipPage"

    Text {
        x: 20
        y: 20
        text: "vip page"
        font.pixelSize: 16
        color: Theme.text
    }
}
