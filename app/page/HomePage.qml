import QtQuick

// The home tab.
Item {
    property string instanceId
    objectName: "homePage"
}
