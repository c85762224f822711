/*
 * Builds the fixed list of station programs once and hands out the same list on every call. Each
 * entry fills a StationProgram with its BASIC identity, curve shape, encoding and scaling, window
 * styles, numeric idents and area judging. PressFit derives the knee sharpness and the
 * return-stroke flag from its arguments, so press-fit stations need only their main dimensions.
 */
#include "station_catalog.h"

namespace scopra::archive {
namespace {

CurveShape PressFit(double stroke, double contact, double kneeTravel, double kneeForce,
                    double plateauSlope, bool endStop, double returnShare) {
    CurveShape s;
    s.kind = CurveKind::PressFit;
    s.stroke = stroke;
    s.contact = contact;
    s.kneeTravel = kneeTravel;
    s.kneeForce = kneeForce;
    s.plateauSlope = plateauSlope;
    // The knee rounds off over 15 % of the knee travel, e.g. 0.18 for a travel of 1.2.
    s.kneeSharpness = kneeTravel * 0.15;
    s.endStop = endStop;
    // A return share of 0 means the curve has no return stroke, as for the valve seat.
    s.returnStroke = returnShare > 0;
    s.returnShare = returnShare;
    return s;
}

std::vector<StationProgram> MakeCatalog() {
    std::vector<StationProgram> c;

    {  // A bush pressed into a housing: the classic rise, knee and plateau.
        StationProgram p;
        p.component = "Lagerbuchse LB-40";
        p.program = 3;
        p.caption = "Einpressstation 1";
        p.device = "61023";
        p.creator = "2.41";
        p.hardware = 3, p.version = 241, p.generation = 2;
        p.unitX = "mm", p.unitY = "N";
        p.decimals = 3;
        p.shape = PressFit(18, 5, 1.2, 4200, 150, false, 0.25);
        p.shape.ripple = 0.03;
        p.encoding = 1;
        p.pointsPerRow = 10;
        p.requestedCount = 1000;
        // Window 3 has style 0, which falls to PlaceWindow's default case.
        p.windowStyles = {1, 2, 0, 5};
        p.ident4 = {2, 4, 0, 6, 8, 9, 10, 11, 12, 0};
        p.ident5 = {17, 18, 19, 20, 25, 0, 0, 0, 0, 0};
        p.batchPrefix = "LB";
        // Area plug-in enabled, reference style 0 (zero), no offset, and limits 8 % either side of
        // the nominal area.
        p.area = {true, 0, 0, 0.08};
        p.traceabilityShare = 0.05;
        c.push_back(p);
    }
    {  // A shaft pressed onto its stop: the force shoots up at the end of the stroke.
        StationProgram p;
        p.component = "Welle-12";
        p.program = 12;
        p.caption = "Presse 2";
        p.device = "58811";
        p.creator = "2.52";
        p.hardware = 4, p.version = 252, p.generation = 3;
        p.unitX = "mm", p.unitY = "kN";
        // With endStop set, PlaceWindow shortens the plateau by a tenth, which moves the plateau
        // windows (styles 4 and 6 here) away from the stop.
        p.shape = PressFit(30, 8, 2.5, 12.5, 0.35, true, 0.2);
        p.encoding = 3;
        p.requestedCount = 2000;
        p.windowStyles = {3, 4, 5, 6};
        p.ident4 = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0};
        p.ident5 = {9, 12, 0, 25, 26, 33, 0, 0, 0, 0};
        p.batchPrefix = "W12-";
        p.numberDigits = 5;
        // Reference style 4 measures the area against the largest Y of the nominal curve.
        p.area = {true, 4, 0, 0.1};
        c.push_back(p);
    }
    {  // A valve seat: short way in micrometres, 16-bit force channel.
        StationProgram p;
        p.component = "Ventilsitz VS3";
        p.program = 7;
        p.caption = "Prüfplatz Süd";
        p.device = "60417";
        p.creator = "2.52";
        p.hardware = 4, p.version = 252, p.generation = 3;
        p.unitX = "µm", p.unitY = "N";
        p.decimals = 2;
        p.shape = PressFit(900, 200, 60, 2500, 0.8, false, 0);
        // Encoding 4 writes Y in three base64 digits, so Y values up to the 16-bit limits fit.
        p.encoding = 4;
        p.scaling.wideY = true;
        p.requestedCount = 3000;
        p.windowStyles = {1, 7, 2};
        p.ident4 = {4, 3, 7, 8, 0, 0, 0, 0, 0, 0};
        p.ident5 = {9, 10, 11, 12, 0, 0, 0, 0, 0, 0};
        // This station writes its checksum as "0x" with eight hexadecimal digits instead of a
        // signed decimal.
        p.checksumForm = ChecksumForm::Hexadecimal;
        p.batchPrefix = "VS";
        p.area = {true, 1, 0, 0.1};
        c.push_back(p);
    }
    {  // A push-button on the switch tester: spring force with a snap, switch windows.
        StationProgram p;
        p.component = "Taster T5";
        p.program = 21;
        p.caption = "Schaltertest";
        p.device = "47702";
        p.creator = "3.05";
        p.family = 6274;
        p.hardware = 5, p.version = 305, p.generation = 4;
        p.unitX = "mm", p.unitY = "N";
        // The switch curve is set field by field instead of through PressFit, so kneeSharpness and
        // returnStroke keep their CurveShape defaults.
        p.shape.kind = CurveKind::Switch;
        p.shape.stroke = 3.2;
        p.shape.contact = 0.3;
        p.shape.kneeForce = 6;
        p.shape.endStop = true;
        p.shape.returnShare = 0.45;
        p.shape.noise = 0.006;
        p.spread = 0.025;
        p.encoding = 2;
        p.requestedCount = 600;
        // Styles 10 and 11 place windows on the switching points of the forward and return
        // strokes, and style 1 places a window through the rise.
        p.windowStyles = {10, 11, 1};
        p.ident4 = {129, 130, 131, 132, 133, 134, 135, 136, 137, 138};
        p.ident5 = {139, 140, 141, 142, 143, 144, 145, 146, 147, 0};
        p.switchTest = true;
        p.batchPrefix = "T5-";
        p.traceabilityShare = 0.1;
        c.push_back(p);
    }
    {  // A seal ring: small force, written with the wide force channel in hexadecimal rows.
        StationProgram p;
        p.component = "Dichtring_DR8";
        p.program = 5;
        p.caption = "Einpressstation 3";
        p.device = "61187";
        p.creator = "2.41";
        p.hardware = 3, p.version = 241, p.generation = 2;
        p.unitX = "mm", p.unitY = "N";
        p.shape = PressFit(12, 3, 0.8, 850, 20, false, 0.3);
        // With encoding 1 and a wide Y, Y values outside the 12-bit range are written as four
        // hexadecimal digits instead of three.
        p.encoding = 1;
        p.scaling.wideY = true;
        p.requestedCount = 1500;
        // Seven style 0 slots put the last window at position 10.
        p.windowStyles = {1, 6, 0, 0, 0, 0, 0, 0, 0, 7};
        p.ident4 = {0, 4, 0, 8, 0, 9, 10, 0, 0, 0};
        p.ident5 = {81, 82, 83, 84, 0, 0, 0, 0, 0, 0};
        p.batchPrefix = "DR";
        p.area = {true, 2, 0, 0.08};
        c.push_back(p);
    }
    {  // A ball bearing: many points, the way channel counted around zero.
        StationProgram p;
        p.component = "Kugellager 6204";
        p.program = 14;
        p.caption = "Presse 4";
        p.device = "58812";
        p.creator = "2.52";
        p.hardware = 4, p.version = 252, p.generation = 3;
        p.unitX = "mm", p.unitY = "kN";
        p.shape = PressFit(15, 6, 0.5, 8, 0.9, true, 0.2);
        p.encoding = 3;
        p.scaling.centredX = true;
        p.scaling.tare = -3;
        p.requestedCount = 8000;
        p.windowStyles = {5, 2};
        p.ident4 = {3, 4, 7, 8, 9, 10, 0, 0, 0, 0};
        // Empty braces set all ten idents to zero.
        p.ident5 = {};
        p.batchPrefix = "KL";
        p.area = {true, 0, 0.5, 0.1};
        c.push_back(p);
    }
    {  // Connector pins: an older station without Errorcode and without batches.
        StationProgram p;
        p.component = "Stecker-KL15";
        p.program = 2;
        p.caption = "Handpresse";
        p.device = "39005";
        p.creator = "1.92";
        p.hardware = 2, p.version = 192, p.generation = 1;
        p.unitX = "mm", p.unitY = "N";
        p.unitsInBasic = false;
        p.shape = PressFit(6, 1, 0.4, 180, 10, false, 0.2);
        p.encoding = 2;
        p.scaling.xReference = 10;
        p.scaling.tare = 2;
        p.requestedCount = 400;
        p.writesErrorcode = false;
        p.windowStyles = {4, 3};
        p.ident4 = {4, 8, 9, 10, 11, 12, 0, 0, 0, 0};
        p.ident5 = {};
        p.batchPrefix = "";
        p.area = {true, 0, 0, 0.12};
        c.push_back(p);
    }
    {  // A gear wheel on the oldest station: short Param, no windows, no numeric results.
        StationProgram p;
        p.component = "Zahnrad Z32";
        p.program = 1;
        p.caption = "Alte Presse";
        p.device = "21450";
        p.creator = "1.07";
        p.hardware = 1, p.version = 107, p.generation = 1;
        p.unitX = "mm", p.unitY = "N";
        p.shape = PressFit(25, 7, 1.5, 1600, 60, false, 0.2);
        p.encoding = 1;
        p.pointsPerRow = 10;
        // Without the extended tail, WriteChart ends Param after the stored count.
        p.extendedParam = false;
        p.requestedCount = 800;
        p.writesErrorcode = false;
        // With no windowStyles and numeric off, the file has neither WINDOW nor NUMERIC, and area
        // stays at its default, disabled.
        p.numeric = false;
        p.batchPrefix = "V1.";
        p.numberDigits = 4;
        c.push_back(p);
    }
    return c;
}

}  // namespace

const std::vector<StationProgram>& StationCatalog() {
    // The list is built on the first call. StationSetup keeps a pointer to an entry, and that
    // pointer stays valid because the list lives until the program ends and is never changed.
    static const std::vector<StationProgram> catalog = MakeCatalog();
    return catalog;
}

}  // namespace scopra::archive
