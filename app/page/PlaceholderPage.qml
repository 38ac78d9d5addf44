import QtQuick
import Varuno

// A route whose screen is still to come: an empty page in the frame, with its tab selected
// when it is one.
Item {
    property string instanceId
    property string route
    readonly property int tab: Navigation.tabOfRoute(route)
    objectName: "placeholderPage"
}
