import QtQuick
import Varuno

// How to scan the sign-in code: a title and the two pictures of the phone app, in a row
// that scrolls sideways.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    objectName: "scanHelpPage"

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        contentWidth: row.width
        contentHeight: height
        Row {
            id: row
            spacing: 20
            MongolText {
                objectName: "scanHelpTitle"
                text: "\uE259 \uE2FD\uE27E\uE328\uE2C5\uE27F\uE2DD\uE2A7 \uE25A \uE319\uE280\uE2FB\uE291\uE2EC\uE291\uE313\uE291\uE2F5\uE31D\uE27B"
                height: Math.min(naturalHeight, scroller.height)
                font.family: Theme.titleFontFamily
                font.pixelSize: Theme.titleFontSize
                color: Theme.text
            }
            HelpPicture {
                source: AppConfig.contentBaseUrl + "/2/2022091502.jpg"
            }
            HelpPicture {
                source: AppConfig.contentBaseUrl + "/2/2022091501.jpg"
            }
        }
    }
    MouseWheelHorizontalDispatcher {
        target: scroller
    }

    // 200 wide, as tall as the picture makes it at that width (no taller than the page).
    // Until it has arrived the tinted box stands square.
    component HelpPicture: TesmarImage {
        objectName: "scanHelpPicture"
        width: 200
        height: Math.min(scroller.height, pictureAspect > 0 ? Math.round(width * pictureAspect) : width)
        cornerRadius: 8
        sizedAfterPicture: true
    }
}
