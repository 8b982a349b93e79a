#pragma once

/// What the text views ask of the map panel. The map subsystem serves it;
/// before that the null object MyMapPanelNull answers.
class MyMapPanelInterface {
public:
    virtual ~MyMapPanelInterface() noexcept = default;

    /// Hands the reading panel's current verse to the map when its map is built.
    virtual void passVerseToMap() = 0;
    /// The map sub-panel sets up its toolbar (at start-up, when the map panel exists).
    virtual void initMapToolbar() = 0;

    /// The map panel's services, or the null object.
    static MyMapPanelInterface& instance();
    /// Hands the callers the map panel's services (not owned); null puts the null object back.
    static void setInstance(MyMapPanelInterface* map);
};
