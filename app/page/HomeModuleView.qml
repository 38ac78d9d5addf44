import QtQuick
import Varuno

// One module of the home screen, laid out by its kind; an unknown kind takes no room.
Item {
    id: module
    required property int index
    required property int type
    required property string title
    required property bool hasMore
    required property var items
    property var controller
    property bool pageActive: true
    // Sideways places of the page's bands by row, shared by every module of the page.
    property var places: ({})

    width: ListView.view ? ListView.view.width : 0
    // qmllint disable type
    height: loader.item ? loader.item.implicitHeight : 0
    // qmllint enable type

    Loader {
        id: loader
        width: parent.width
        sourceComponent: {
            switch (module.type) {
            case HomeModuleType.Banner: return banner
            case HomeModuleType.Singer:
            case HomeModuleType.Album: return tiles
            case HomeModuleType.Song: return cards
            case HomeModuleType.Certificate: return module.items && module.items.count > 0 ? certificate : null
            default: return null
            }
        }
    }
    Component {
        id: banner
        BannerStrip {
            items: module.items
            pageActive: module.pageActive
            onItemClicked: i => module.controller.openItem(module.index, i)
        }
    }
    Component {
        id: tiles
        HomeTileBand {
            title: module.title
            hasMore: module.hasMore
            items: module.items
            onMoreClicked: module.controller.openMore(module.index)
            onItemClicked: i => module.controller.openItem(module.index, i)
        }
    }
    Component {
        id: cards
        HomeCardBand {
            title: module.title
            place: module.places[module.index] || 0
            onPlaceMoved: x => module.places[module.index] = x
            hasMore: module.hasMore
            items: module.items
            onMoreClicked: module.controller.openMore(module.index)
            onItemClicked: i => module.controller.openItem(module.index, i)
        }
    }
    Component {
        id: certificate
        Item {
            objectName: "homeCertificate"
            implicitHeight: 50 + line.implicitHeight + 10
            Text {
                id: line
                y: 50
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: module.items.get(0).text
                font.pixelSize: 12
                color: Qt.rgba(0, 0, 0, 0.3)
                elide: Text.ElideRight
            }
        }
    }
}
