#pragma once
// The three report menus: the monthly annexes and fund reports
// (`TfrmPE_ANEXOS`), the fiscal-responsibility reports (`TfrmPE_LC101`) and
// the regional tables and annual annexes (`TfrmPE_REGIONAIS`). Each is a list
// of reports under a month chooser; a click on an item checks the month or
// period, runs the item's report and ticks the item. Items whose report this
// program does not have yet are shown disabled.
#include "data/Sessao.h"
#include "ui/SaidasCampos.h"

#include <QDate>
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vivez {

// The period the annex menu resolves from its month and date edits.
struct PeriodoMenu {
    enum class Foco { Nenhum, Inicio, Fim, Mes };
    QString mensagem;        // empty when the period is good
    Foco foco = Foco::Nenhum;
    QString inicioTela;      // the date edits afterwards, "dd/mm/yyyy"
    QString fimTela;
    QString periodoInicio;   // "dd.mm.yyyy"
    QString periodoFim;
};

// Month chosen (1 to 12): the whole month of the fiscal year, starting on
// 2 January for January; the typed dates are overwritten. No month: the
// typed dates as typed; an end before the start, a missing end or a date
// that is no calendar date is refused.
PeriodoMenu ResolvePeriodoAnexos(int mes, const QString& inicioTela, const QString& fimTela, int ano);
// Leaving the start date: the last day of its month, in the year typed;
// empty when the month cannot be read.
QString FimDoMesDigitado(const QString& inicioTela);
// The bimester of a month: 1-2 give 1 ... 11-12 give 6.
int BimestreDoMes(int mes);

class TfrmMenuRelatorios : public QWidget {
    Q_OBJECT
public:
    QComboBox* cbMesRef = nullptr;
    QTreeWidget* lista() const { return m_lista; }
    // Whether an item carries its done tick.
    bool marcado(int indice) const;

protected:
    TfrmMenuRelatorios(const Sessao& sessao, const QString& nome, const QString& nomeLista, QWidget* parent);
    struct Item {
        QString caption;
        QString subItem;
        bool disponivel;
    };
    void criaLista(const QList<Item>& itens);
    void marca(int indice);
    // The window the menu's reports open over: the program's window, never
    // the menu, which another menu may replace while a report is still on
    // screen. The report then ends as usual and the menu's handler stops.
    QWidget* donoRelatorios() const;
    int mesEscolhido() const;   // 1 to 12, or 0
    QWidget* m_topo = nullptr;  // the teal top panel, where the month group sits
    QTreeWidget* m_lista = nullptr;
    Sessao m_sessao;            // what the reports of the menu read
};

class TfrmPE_ANEXOS : public TfrmMenuRelatorios {
    Q_OBJECT
public:
    explicit TfrmPE_ANEXOS(const Sessao& sessao, QWidget* parent = nullptr);
    ~TfrmPE_ANEXOS() override;

    QLineEdit* evDTINI = nullptr;
    QLineEdit* evDTFIM = nullptr;
    // The hidden link filter that TC-02 reads.
    QGroupBox* grpVinculo = nullptr;
    QLineEdit* edVingrupo = nullptr;
    QLineEdit* edVinCodigo = nullptr;
    QPushButton* btnconsultaPre = nullptr;
    QLabel* LGRUPO = nullptr;
    QLabel* LCODIGO = nullptr;

    void ListView1Click();
    void evDTINIExit();
    void edVingrupoExit();
    void edVinCodigoExit();

    // The period of the last click that passed the checks, "dd.mm.yyyy": what
    // the reports receive as DTAINICIO and DTAFIM.
    QString periodoInicio() const { return m_periodoInicio; }
    QString periodoFim() const { return m_periodoFim; }

private:
    void executa(int indice);

    QString m_periodoInicio;
    QString m_periodoFim;
    SaidasCampos m_saidas{this};
};

class TfrmPE_LC101 : public TfrmMenuRelatorios {
    Q_OBJECT
public:
    explicit TfrmPE_LC101(const Sessao& sessao, QWidget* parent = nullptr);
    ~TfrmPE_LC101() override;
    void ListView2Click();
};

class TfrmPE_REGIONAIS : public TfrmMenuRelatorios {
    Q_OBJECT
public:
    explicit TfrmPE_REGIONAIS(const Sessao& sessao, QWidget* parent = nullptr);
    ~TfrmPE_REGIONAIS() override;
    void ListView3Click();
};

extern TfrmPE_ANEXOS* frmPE_ANEXOS;
extern TfrmPE_LC101* frmPE_LC101;
extern TfrmPE_REGIONAIS* frmPE_REGIONAIS;

} // namespace vivez
