# The allowed build arrows: for each layer (a source folder's library), the
# layers right below it that it may include and link, and the Qt modules it
# may use. A layer may also use whatever the layers it uses may use. This is
# the one list; docs/architecture.md explains it, and the test
# cmake.LayerArrows (cmake/CheckLayers.cmake) fails on any include or link
# it does not allow. Tests, fuzz targets, benchmarks and tools are programs
# on top: they may use anything. Arguments: cmake/LayerRules.cmake.

# ---- below everything
corvanta_layer(platform FOLDER platform)
corvanta_layer(base FOLDER base USES platform QT Core Gui)
corvanta_layer(params FOLDER params)
corvanta_layer(resources FOLDER resources TARGETS translations icons skins cursors fonts QT Core)

# ---- storage and colour
corvanta_layer(cmm FOLDER cmm
  USES base QT Core Gui)
corvanta_layer(datastorage FOLDER datastorage TARGETS datastorage datastorage_new
  USES cmm QT Core Gui)
corvanta_layer(colorstorage FOLDER colorstorage
  USES datastorage cmm QT Core Gui Widgets)

# ---- documents and files
corvanta_layer(document FOLDER document
  USES colorstorage resources QT Core Gui GuiPrivate Widgets)
corvanta_layer(scene FOLDER document/scene
  USES document QT Core Gui Widgets)
# ---- the layer effects (shadows, glows, overlays, strokes, reliefs)
corvanta_layer(layereffects FOLDER document/effects
  USES document QT Core Gui Widgets)
# ---- the editing workspace (transactions, change flags, undo tree)
corvanta_layer(workspace FOLDER workspace
  USES scene layereffects imagewindow QT Core Gui Widgets)
corvanta_layer(fileformat FOLDER document/fileformat
  USES layereffects QT Core Gui Widgets)
# ---- the camera RAW core (sensor record, colour science, demosaicing, row
# codecs) between the file framework and the formats that read camera files
corvanta_layer(raw FOLDER document/fileformat/raw
  USES fileformat QT Core Gui)
corvanta_layer(formats FOLDER document/fileformat/formats
  USES raw QT Core Gui Widgets)

# ---- the effect and its stages
corvanta_layer(effect FOLDER effect
  USES formats params QT Core Gui Concurrent)
corvanta_layer(surface FOLDER effect/surface
  USES effect QT Core Gui Concurrent)
corvanta_layer(signature FOLDER effect/signature
  USES effect QT Core Gui)

# ---- viewport and widgets
corvanta_layer(gpu FOLDER gpu
  USES colorstorage QT Core Gui Widgets)
corvanta_layer(style FOLDER style TARGETS style style_gallery_lib
  USES base resources QT Core CorePrivate Gui Widgets)
corvanta_layer(gui FOLDER gui TARGETS gui widget_gallery_lib
  USES style colorstorage resources QT Core Gui Widgets)

# ---- the option panels of the layer effects (edit inside a workspace
# transaction with the widget set's controls)
corvanta_layer(workspacepanels FOLDER workspace/panels
  USES workspace gui QT Core Gui Widgets)

# ---- the image window's tools and drawing aids
corvanta_layer(imagewindow FOLDER imagewindow
  USES gpu gui QT Core Gui Widgets)

# ---- the painting tools (brushes with their job threads, undo, cursors and
# panels, the line tool and the eyedropper over the image window; the
# brushes tell the canvas stage's post-filter of their changes)
corvanta_layer(painting FOLDER painting
  USES surface imagewindow gui QT Core Gui Widgets)

# ---- the program's own file dialog
corvanta_layer(filedialog FOLDER filedialog
  USES fileformat gui style QT Core Gui Widgets)

# ---- sharing the painting to web services
corvanta_layer(publish FOLDER publish
  USES gui formats QT Core Gui Widgets Network Xml WebEngineWidgets)

# ---- the channel between plug-in and application (no Qt)
corvanta_layer(RPC FOLDER RPC
  USES platform params)
corvanta_layer(plugin FOLDER plugin TARGETS plugin CorvantaPlugin
  USES RPC)

# ---- the application
corvanta_layer(glue FOLDER RPC/glue
  USES RPC colorstorage QT Core)
corvanta_layer(app FOLDER app TARGETS app Corvanta app_gallery_lib
  USES glue surface signature painting filedialog gpu gui style publish QT Core Gui Widgets)

# ---- the stand-in image editor (a test harness)
corvanta_layer(host FOLDER host TARGETS hostdocument corvanta-host corvanta-signal-at
  USES RPC formats effect QT Core Gui)

# ---- Exceptions: arrows the code still has against this list, each with its
# reason (corvanta_layer_exception(<from> <to> "<reason>")). None today.
