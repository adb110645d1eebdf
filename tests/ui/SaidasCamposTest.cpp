// Closing a window runs nothing of what leaving its fields does: every form
// whose fields run a lookup or a check when left, closed by the user or
// destroyed (the program ending) while a field it just changed has the focus.
#include "registrations/CadastroTeste.h"

#include "app/SessaoPrograma.h"
#include "common/NomeCaso.h"
#include "registrations/UAgPoliticoGestorUnidade.h"
#include "reports/ListasAnuais.h"
#include "reports/UBancos.h"
#include "reports/UExtrato.h"
#include "reports/uPE_ANEXOS.h"
#include "sagres/UGeraArquivoTXT.h"
#include "ui/SaidasCampos.h"

#include <QDialog>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace vivez;
using namespace vivez::teste;

namespace {

// What leaving a field did: the message boxes shown, the windows opened (each
// closed at once, as a lookup the user cancels) and the other fields of the
// form whose text changed.
class EfeitosDaSaida : public QObject {
public:
    EfeitosDaSaida(QWidget* form, QWidget* campo, GravadorMensagens& gravador) : m_gravador(gravador)
    {
        gravador.limpa();
        for (QLineEdit* e : form->findChildren<QLineEdit*>())
            if (e != campo)
                connect(e, &QLineEdit::textChanged, this, [this, e] { m_efeitos << "text of " + e->objectName(); });
        qApp->installEventFilter(this);
    }
    QStringList efeitos() const { return m_efeitos + m_gravador.textos(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            m_efeitos << "window " + QString::fromLatin1(o->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(o))
                QTimer::singleShot(0, d, [d] { d->reject(); });
        }
        return false;
    }

private:
    GravadorMensagens& m_gravador;
    QStringList m_efeitos;
};

// A form as the program shows it: a work area in a subwindow of the frame's
// workspace (both freed when closed), or a window of its own.
class Janela {
public:
    Janela(std::unique_ptr<QWidget> form, bool areaTrabalho) : m_form(form.get())
    {
        if (areaTrabalho) {
            m_moldura = std::make_unique<QWidget>();
            auto* mdi = new QMdiArea(m_moldura.get());
            auto* l = new QVBoxLayout(m_moldura.get());
            l->addWidget(new QLineEdit(m_moldura.get()));   // somewhere else for the focus to go
            l->addWidget(mdi);
            m_form->setAttribute(Qt::WA_DeleteOnClose);
            QMdiSubWindow* sw = mdi->addSubWindow(form.release());
            sw->setAttribute(Qt::WA_DeleteOnClose);
            m_moldura->resize(1000, 700);
            m_moldura->show();
            sw->showMaximized();
            QApplication::setActiveWindow(m_moldura.get());
            m_fecha = sw;
        } else {
            m_solta = std::move(form);
            m_solta->show();
            QApplication::setActiveWindow(m_solta.get());
            m_fecha = m_solta.get();
        }
    }
    QWidget* form() const { return m_form; }

    // The user closes it (the subwindow's or the window's own close).
    void fecha()
    {
        m_fecha->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_solta.reset();
    }
    // It is destroyed while shown, as the program's end destroys it.
    void destroi()
    {
        m_moldura.reset();
        m_solta.reset();
    }
    bool existe() const { return m_form; }

private:
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_fecha;
    std::unique_ptr<QWidget> m_moldura;
    std::unique_ptr<QWidget> m_solta;
};

// Typed over what the field holds (a masked field takes the digits alone).
void digita(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
    for (const QChar c : texto) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(campo, &k);
    }
}

// The user clicks the next field of the window that takes the focus.
void deixa(QWidget* campo)
{
    for (QWidget* w = campo->nextInFocusChain(); w != campo; w = w->nextInFocusChain())
        if (w->window() == campo->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)
            && !campo->isAncestorOf(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
    ADD_FAILURE() << "no other field";
}

class SaidasCamposTest : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        QDir().mkpath(programa.pasta() + QStringLiteral("TD"));
        abreModulo();
    }
};

struct Caso {
    const char* nome;
    std::function<std::unique_ptr<QWidget>()> cria;
    bool areaTrabalho;
    const char* campo;
    // Changes the field (typing into it) and leaves it focused.
    std::function<void(QWidget* form, QWidget* campo)> muda;
    // Closed over what was typed, the form asks first (answered "Sim": it
    // closes); the question is the form's, no field's.
    bool perguntaAoFechar = false;
};

TEST_F(SaidasCamposTest, ClosingAWindowRunsNoneOfItsFieldHandlers)
{
    const auto tecla = [](const char* texto) {
        return [texto](QWidget*, QWidget* campo) { digita(campo, QString::fromUtf8(texto)); };
    };
    const Caso casos[] = {
        // An entity that does not exist: the entity lookup.
        {"sagres", [] { return std::make_unique<TfrmGeraArquivoTXT>(SessaoDoPrograma()); }, true, "edEmpresa",
         tecla("99")},
        // A start date: the end of its month written into the end date.
        {"annex menu", [] { return std::make_unique<TfrmPE_ANEXOS>(SessaoDoPrograma()); }, true, "evDTINI",
         tecla("01032013")},
        // A unit that does not exist: "not found".
        {"per-unit registration",
         [] {
             auto f = std::make_unique<TFrmAgPoliticoGestorUnidade>(SessaoDoPrograma());
             f->show();
             clica(f.get(), "btnInserir");
             return f;
         },
         false, "edUNIDADE", tecla("99999"), true},
        // An account that does not exist: the account lookup.
        {"bank statement", [] { return std::make_unique<TFrmextrato>(SessaoDoPrograma()); }, false, "editconta",
         tecla("999")},
        // A link group that does not exist: "no link starts with".
        {"account lookup", [] { return std::make_unique<TFrmpesqconta>(*dm->Conexao); }, false, "edVingrupo",
         tecla("ZZ")},
        // An end date before the start date: told so.
        {"annual list",
         [] { return std::make_unique<TFRMANEXO_ANUAIS_II>(SessaoDoPrograma()); }, false, "EvFim",
         [](QWidget* form, QWidget* campo) {
             DefineDataEdit(filho<QDateEdit>(form, "EvIni"), QDate(2013, 12, 31));
             DefineDataEdit(static_cast<QDateEdit*>(campo), QDate(2013, 1, 1));
             campo->setFocus();
         }},
    };
    enum class Fim { Deixado, Fechado, Destruido };
    for (const Caso& c : casos) {
        for (const Fim fim : {Fim::Deixado, Fim::Fechado, Fim::Destruido}) {
            SCOPED_TRACE(std::string(c.nome) + (fim == Fim::Deixado ? " left" : fim == Fim::Fechado ? " closed" : " destroyed"));
            Janela janela(c.cria(), c.areaTrabalho);
            QWidget* campo = filho<QWidget>(janela.form(), QString::fromLatin1(c.campo));
            ASSERT_TRUE(campo);
            c.muda(janela.form(), campo);
            ASSERT_TRUE(campo->hasFocus());
            EfeitosDaSaida saida(janela.form(), campo, gravador);
            switch (fim) {
            case Fim::Deixado:
                // The window open, the field left for another: what the field
                // does when left runs, which makes this case show a fault.
                deixa(campo);
                EXPECT_FALSE(saida.efeitos().isEmpty());
                janela.destroi();
                break;
            case Fim::Fechado:
                if (c.perguntaAoFechar)
                    gravador.responde(Botao::Sim);
                janela.fecha();
                EXPECT_EQ(c.perguntaAoFechar ? QStringList{QString::fromUtf8("VIV-EZ | Existem Alterações que não foram "
                                                                             "Salvas.\nDeseja Sair sem Salvar?")}
                                             : QStringList(),
                          saida.efeitos());
                break;
            case Fim::Destruido:
                janela.destroi();
                EXPECT_EQ(QStringList(), saida.efeitos());
                break;
            }
            EXPECT_FALSE(janela.existe());
        }
    }
}

struct CasoSaida {
    const char* nome;
    // Ties `passo` to leaving `campo` in one of the two ways.
    std::function<void(SaidasCampos&, QLineEdit* campo, std::function<void()> passo)> liga;
    // The user leaves the field that way.
    std::function<void(QLineEdit* campo)> sai;
};

class SaidasCamposDestruidas : public ::testing::TestWithParam<CasoSaida> {};

// What leaving a field does belongs to the SaidasCampos that set it up: once
// that is destroyed, its window still shown, the field is left and nothing
// of it runs.
TEST_P(SaidasCamposDestruidas, NoHandlerRunsOnceTheyAreDestroyedWhileTheWindowStaysShown)
{
    const CasoSaida& c = GetParam();
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    new QLineEdit(&janela);
    janela.show();
    auto saidas = std::make_unique<SaidasCampos>(&janela);
    int vezes = 0;
    c.liga(*saidas, campo, [&vezes] { ++vezes; });

    campo->setText(QStringLiteral("1"));
    c.sai(campo);
    ASSERT_EQ(1, vezes);   // the window shown, leaving the field runs it

    saidas.reset();
    campo->setText(QStringLiteral("2"));
    c.sai(campo);
    EXPECT_EQ(1, vezes);
    EXPECT_TRUE(janela.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaidasCamposDestruidas,
    ::testing::Values(
        CasoSaida{"confirmed",
                  [](SaidasCampos& s, QLineEdit* campo, std::function<void()> passo) { s.aoSair(campo, std::move(passo)); },
                  [](QLineEdit* campo) { emit campo->editingFinished(); }},
        CasoSaida{"focus lost",
                  [](SaidasCampos& s, QLineEdit* campo, std::function<void()> passo) {
                      s.aoPerderFoco(campo, std::move(passo));
                  },
                  [](QLineEdit* campo) {
                      QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
                      QCoreApplication::sendEvent(campo, &saida);
                  }}),
    nomePorTexto([](const CasoSaida& c) { return c.nome; }));

} // namespace
