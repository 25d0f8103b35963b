<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>Color Options</source>
        <translation>Color Options</translation>
    </message>
    <message>
        <source>Quick Color</source>
        <translation>Quick Color</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Color as Grayscale</source>
        <translation>Color as Grayscale</translation>
    </message>
    <message>
        <source>Color Separation</source>
        <translation>Color Separation</translation>
    </message>
    <message>
        <source>EconoMode</source>
        <translation>EconoMode</translation>
    </message>
    <message>
        <source>EdgeType</source>
        <translation>Edge Type</translation>
    </message>
    <message>
        <source>AutoTrapping</source>
        <translation>Auto Trapping</translation>
    </message>
    <message>
        <source>BlackOverprint</source>
        <translation>Black Overprint</translation>
    </message>
    <message>
        <source>Quick Color:</source>
        <translation>Quick Color:</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>EdgeType:</source>
        <translation>Edge Type:</translation>
    </message>
    <message>
        <source>BlackOverprint:</source>
        <translation>Black Overprint:</translation>
    </message>
    <message>
        <source>Advanced Color Options</source>
        <translation>Advanced Color Options…</translation>
    </message>
    <message>
        <source>RGB Source:</source>
        <translation>RGB Source:</translation>
    </message>
    <message>
        <source>RGB Intent:</source>
        <translation>RGB Intent:</translation>
    </message>
    <message>
        <source>RGB Gray Treatment:</source>
        <translation>RGB Gray Treatment:</translation>
    </message>
    <message>
        <source>Destination Profile:</source>
        <translation>Destination Profile:</translation>
    </message>
    <message>
        <source>Halftone:</source>
        <translation>Halftone:</translation>
    </message>
    <message>
        <source>EdgeEnhance:</source>
        <translation>Edge Enhancement:</translation>
    </message>
    <message>
        <source>Simulation Profile:</source>
        <translation>Simulation Profile:</translation>
    </message>
    <message>
        <source>Match Paper Color:</source>
        <translation>Match Paper Color:</translation>
    </message>
    <message>
        <source>CMYK Gray Treatment:</source>
        <translation>CMYK Gray Treatment:</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Simulation</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Management Profile</source>
        <translation>Manage Profiles…</translation>
    </message>
    <message>
        <source>Download Manager</source>
        <translation>Download Manager…</translation>
    </message>
    <message>
        <source>Hide Advanced Options</source>
        <translation>Hide Advanced Options</translation>
    </message>
    <message>
        <source>Image RGB Source</source>
        <translation>Image RGB Source</translation>
    </message>
    <message>
        <source>Image RGB Intent</source>
        <translation>Image RGB Intent</translation>
    </message>
    <message>
        <source>Image RGB Gray Treatment</source>
        <translation>Image RGB Gray Treatment</translation>
    </message>
    <message>
        <source>Image Destination Profile</source>
        <translation>Image Destination Profile</translation>
    </message>
    <message>
        <source>Image Halftone</source>
        <translation>Image Halftone</translation>
    </message>
    <message>
        <source>Image EdgeEnhance</source>
        <translation>Image Edge Enhancement</translation>
    </message>
    <message>
        <source>Text RGB Source</source>
        <translation>Text RGB Source</translation>
    </message>
    <message>
        <source>Text RGB Intent</source>
        <translation>Text RGB Intent</translation>
    </message>
    <message>
        <source>Text RGB Gray Treatment</source>
        <translation>Text RGB Gray Treatment</translation>
    </message>
    <message>
        <source>Text Destination Profile</source>
        <translation>Text Destination Profile</translation>
    </message>
    <message>
        <source>Text Halftone</source>
        <translation>Text Halftone</translation>
    </message>
    <message>
        <source>Text EdgeEnhance</source>
        <translation>Text Edge Enhancement</translation>
    </message>
    <message>
        <source>Graphics RGB Source</source>
        <translation>Graphics RGB Source</translation>
    </message>
    <message>
        <source>Graphics RGB Intent</source>
        <translation>Graphics RGB Intent</translation>
    </message>
    <message>
        <source>Graphics RGB Gray Treatment</source>
        <translation>Graphics RGB Gray Treatment</translation>
    </message>
    <message>
        <source>Graphics Destination Profile</source>
        <translation>Graphics Destination Profile</translation>
    </message>
    <message>
        <source>Graphics Halftone</source>
        <translation>Graphics Halftone</translation>
    </message>
    <message>
        <source>Graphics EdgeEnhance</source>
        <translation>Graphics Edge Enhancement</translation>
    </message>
    <message>
        <source>Simulation Profile</source>
        <translation>Simulation Profile</translation>
    </message>
    <message>
        <source>Match Paper Color</source>
        <translation>Match Paper Color</translation>
    </message>
    <message>
        <source>CMYK Gray Treatment</source>
        <translation>CMYK Gray Treatment</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>Card</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>ProfileTitle</source>
        <translation>Profile Management</translation>
    </message>
    <message>
        <source>Unavailable while %1 is on</source>
        <translation>Unavailable while %1 is on</translation>
    </message>
    <message>
        <source>Unavailable while %1 is off</source>
        <translation>Unavailable while %1 is off</translation>
    </message>
    <message>
        <source>Unavailable while %1 is %2</source>
        <translation>Unavailable while %1 is %2</translation>
    </message>
    <message>
        <source>Available with the %2 %1 only</source>
        <translation>Available with the %2 %1 only</translation>
    </message>
    <message>
        <source>Profile Management</source>
        <translation>Profile Management</translation>
    </message>
    <message>
        <source>Profiles:</source>
        <translation>Profiles:</translation>
    </message>
    <message>
        <source>RGB Source Profiles</source>
        <translation>RGB Source Profiles</translation>
    </message>
    <message>
        <source>Simulation Profiles</source>
        <translation>Simulation Profiles</translation>
    </message>
    <message>
        <source>Destination Profiles</source>
        <translation>Destination Profiles</translation>
    </message>
    <message>
        <source>Profile List</source>
        <translation>Profile List</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>File Name:</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>Profile Name:</source>
        <translation>Profile Name:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>In Menu</source>
        <translation>In Menu</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>Profile Name</source>
        <translation>Profile Name</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>The printer's PPD does not offer this option</source>
        <translation>The printer's PPD does not offer this option</translation>
    </message>
    <message>
        <source>The profile service is not available</source>
        <translation>The profile service is not available</translation>
    </message>
    <message>
        <source>Cancel Entry</source>
        <translation>Cancel Entry</translation>
    </message>
    <message>
        <source>Darker</source>
        <translation>Darker</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Lighter</source>
        <translation>Lighter</translation>
    </message>
    <message>
        <source>Content Type</source>
        <translation>Content Type</translation>
    </message>
</context>
</TS>
