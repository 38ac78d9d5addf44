import QtQuick
import QtQuick.Controls
import Varuno

// The home tab: the server's modules one below the other, in its order.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: VarunoTab.Home
    property var controller
    objectName: "homePage"

    LoadStateView {
        anchors.fill: parent
        controller: page.controller
        refreshAction: function() { page.controller.retry() }
        builder: Component {
            ListView {
                id: modules
                objectName: "homeModules"
                property var value
                // Each song band's sideways place by row, kept while its delegate is away.
                property var bandPlaces: ({})
                clip: true
                model: page.controller ? page.controller.modules : null
                bottomMargin: 20
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: HomeModuleView {
                    controller: page.controller
                    pageActive: page.StackView.status === StackView.Active
                    places: modules.bandPlaces
                }
            }
        }
    }
}
