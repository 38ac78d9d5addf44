import QtQuick
import QtQuick.Window

// A picture from the network in a tinted box with rounded corners. The tinted box is all
// that shows while the picture loads, when it fails, or without an address.
Rectangle {
    id: box
    property string source
    property real cornerRadius: 0
    // The box is sized after the picture (one side given, the other from the picture's shape),
    // so the picture is not cut to the box's shape of the moment.
    property bool sizedAfterPicture: false
    // Height over width of the picture, 0 until it has arrived: lets an owner size the box
    // after the picture.
    readonly property real pictureAspect: picture.aspect
    radius: cornerRadius
    color: Qt.rgba(0, 0, 0, 0.1)

    // Addresses come from the server: only web ones are loaded, never a local file.
    readonly property bool webAddress: /^https?:\/\/[^\/?#\s]/i.test(box.source)
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    // Decoded at the size shown, cut to the box and rounded once (picture_provider).
    readonly property int pixelWidth: Math.ceil(box.width * pixelRatio)
    readonly property int pixelHeight: Math.ceil(box.height * pixelRatio)
    readonly property int pixelRadius: Math.round(Math.min(box.cornerRadius, box.width / 2, box.height / 2) * pixelRatio)

    Image {
        id: picture
        objectName: "tesmarPicture"
        // Taken once per address: the decoded size follows the box, so a box sized after
        // the picture would otherwise decode again and again.
        property real aspect: 0
        // A picture that comes at once (kept from before) shows at once; one that kept the
        // listener waiting fades in.
        property double askedAt: 0
        property bool fade: true
        opacity: 0
        onSourceChanged: {
            askedAt = Date.now()
            aspect = 0
        }
        onStatusChanged: {
            if (status === Image.Ready && aspect === 0 && implicitWidth > 0)
                aspect = implicitHeight / implicitWidth
            fade = Date.now() - askedAt > 150
            opacity = status === Image.Ready ? 1 : 0
        }
        anchors.fill: parent
        visible: box.webAddress
        source: box.webAddress && box.pixelWidth > 0 && box.pixelHeight > 0
                ? "image://picture/" + Math.max(0, box.pixelRadius) + "/" + box.source : ""
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        asynchronous: true
        cache: true
        sourceSize.width: box.pixelWidth
        sourceSize.height: box.sizedAfterPicture ? 0 : box.pixelHeight
        Behavior on opacity {
            enabled: picture.fade
            NumberAnimation { duration: 500 }
        }
    }
}
