// "Hüllkurve": the envelope of the overlaid IO curves, drawn as a band with its median line
// under them. It is made from the curves the chart already holds (chart/chart_envelope.h),
// so it reads no file and costs little next to the bundling that loaded them.
#include <QCheckBox>
#include <QMessageBox>

#include "chart/chart_envelope.h"
#include "display/browser_form.h"
#include "frame/ui_language.h"

namespace scopra {

void TBrowserForm::CheckBoxEnvelopeClick() {
    if (!CheckBoxEnvelope->isChecked()) {
        chartData_->SetEnvelope({});
        return;
    }
    // The envelope needs the overlaid curves: bundling makes it once they are in the chart.
    if (CheckBoxBundle->isChecked()) {
        ShowEnvelope();
    } else {
        SetBundle(true);
    }
}

void TBrowserForm::ShowEnvelope() {
    if (!CheckBoxEnvelope->isChecked() || !CheckBoxBundle->isChecked()) {
        return;
    }
    EnvelopeOutcome outcome = IoCurvesEnvelope(*chartData_);
    if (outcome.gap != EnvelopeGap::None) {
        CheckBoxEnvelope->setChecked(false);
        QMessageBox::information(this, windowTitle(), TranslateQ(EnvelopeGapText(outcome.gap)));
        return;
    }
    chartData_->SetEnvelope(std::move(outcome.envelope));
}

}  // namespace scopra
