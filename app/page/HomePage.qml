import QtQuick
import Varuno

// The home tab.
Item {
    property string instanceId
    property string route
    readonly property int tab: VarunoTab.Home
    objectName: "homePage"
}
