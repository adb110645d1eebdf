/*
 * Tests MostraFormModal, which shows a dialog modally over a dimmed background window and returns
 * how the dialog was closed. DialogoTeste runs its step only after the modal loop has started, so
 * the step can inspect the background through FrmFundo and then close the dialog. niveisOcupados
 * counts the background levels in use, which must be back to zero after every call.
 */
#include "ui/UFundo.h"
#include "common/ValoresLegiveis.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vivez;

namespace {
// A dialog that runs a step once it is on screen.
class DialogoTeste : public QDialog {
public:
    // Run from a zero-delay timer after showing, so it executes inside the modal loop and can end
    // it.
    std::function<void(DialogoTeste*)> aoMostrar;
    int vezesMostrado = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++vezesMostrado;
        // Posting the step instead of calling it here lets the dialog become visible before the
        // step closes it.
        QTimer::singleShot(0, this, [this] { aoMostrar(this); });
    }
};

// Counts the levels from 1 to NiveisFundo that hold a background at this moment.
int niveisOcupados()
{
    int n = 0;
    for (int i = 1; i <= NiveisFundo; ++i)
        n += FrmFundo(i) != nullptr;
    return n;
}
} // namespace

TEST(MostraFormModal, ReturnsHowTheDialogWasClosed)
{
    struct Caso {
        const char* nome;
        std::function<void(QDialog*)> fecha;
        int esperado;
    };
    // For example, close and reject both give mrCancel, while done(7) returns 7 unchanged.
    const Caso casos[] = {
        {"ok button", [](QDialog* d) { d->done(mrOk); }, mrOk},
        {"accept", [](QDialog* d) { d->accept(); }, mrOk},
        {"cancel button", [](QDialog* d) { d->done(mrCancel); }, mrCancel},
        {"close box", [](QDialog* d) { d->close(); }, mrCancel},
        {"reject (Esc)", [](QDialog* d) { d->reject(); }, mrCancel},
        {"own result", [](QDialog* d) { d->done(7); }, 7},
    };
    for (const Caso& c : casos) {
        DialogoTeste d;
        bool fundoVisivel = false;
        // Checked while the dialog is up, because after the call level 1 must be free again.
        d.aoMostrar = [&](DialogoTeste* self) {
            fundoVisivel = FrmFundo(1) && FrmFundo(1)->isVisible() && FrmFundo(1)->X == self;
            c.fecha(self);
        };
        EXPECT_EQ(c.esperado, MostraFormModal(&d)) << c.nome;
        EXPECT_TRUE(fundoVisivel) << c.nome;
        EXPECT_EQ(0, niveisOcupados()) << c.nome;
    }
}

TEST(MostraFormModal, FiveLevelsDeepAndTheSixthShowsNothing)
{
    DialogoTeste d[6];
    int ocupadosAoMostrar[6] = {};
    int resultadoInterno[6] = {-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 6; ++i) {
        // Each dialog opens the next one from its own step, nesting modal calls six deep.
        d[i].aoMostrar = [&, i](DialogoTeste* self) {
            ocupadosAoMostrar[i] = niveisOcupados();
            if (i + 1 < 6)
                resultadoInterno[i] = MostraFormModal(&d[i + 1]);
            self->done(mrOk);
        };
    }
    EXPECT_EQ(mrOk, MostraFormModal(&d[0]));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(1, d[i].vezesMostrado) << i;
        // Dialog i opens with i + 1 levels in use, one background per open dialog.
        EXPECT_EQ(i + 1, ocupadosAoMostrar[i]) << i;   // level n is over n backgrounds
    }
    EXPECT_EQ(0, d[5].vezesMostrado);
    // The sixth call shows nothing and returns 0; the five earlier ones return mrOk.
    EXPECT_EQ(0, resultadoInterno[4]);                   // the sixth call
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mrOk, resultadoInterno[i]) << i;
    EXPECT_EQ(0, niveisOcupados());
}

TEST(MostraFormModal, BackgroundCoversTheWorkAreaDimmed)
{
    DialogoTeste d;
    QRect area;
    double opacidade = 0;
    QColor cor;
    // The background is read while the dialog is shown, since it is gone once MostraFormModal
    // returns.
    d.aoMostrar = [&](DialogoTeste* self) {
        area = FrmFundo(1)->geometry();
        opacidade = FrmFundo(1)->windowOpacity();
        cor = FrmFundo(1)->palette().color(QPalette::Window);
        self->done(mrOk);
    };
    MostraFormModal(&d);
    EXPECT_EQ(QPoint(0, 0), area.topLeft());
    EXPECT_GT(area.width(), 0);
    EXPECT_NEAR(200.0 / 255.0, opacidade, 0.01);
    EXPECT_EQ(QColor(83, 83, 83), cor);
}
