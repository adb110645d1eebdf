#pragma once
// The regional tables of the regional menu: general information on the
// suppliers (`TTabela_I`), the commitments by supplier (`TTabela_II`) and the
// bidding processes that the user keeps in a list of the year's data folder
// (`TTabela_III`). Figures are worked out by classes without widgets; the
// forms print them.
#include "platform/ClientDataSet.h"
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <memory>

class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace vivez {

class Conexao;

// The end of the period of the regional tables: the last day of the month.
QDate FimPeriodoRegional(int mes, int ano);
// "03/2013".
QString MesRefRegional(int mes, int ano);

struct LinhaTabelaI {
    QString nome;        // NOME
    QString endereco;    // cpEndereco
    QString insmf;       // INSMF
    QString licitacao;   // cpLicitacao
};

class TabelaI {
public:
    // Every distinct supplier and bidding of the commitments of elements
    // beginning with 3 up to `fim`, by name.
    static QList<LinhaTabelaI> calcula(Conexao* conexao, const QDate& fim);
    static QString endereco(const QString& ender, const QString& compl_, const QString& cidade, const QString& uf,
                            const QString& cep);
    static QString licitacao(const QString& licit, const QString& numlic);
};
std::unique_ptr<Relatorio> CriaRelatorioTabelaI(const QList<LinhaTabelaI>& linhas);

struct LinhaTabelaII {
    int codif = 0;
    QString nome;
    QString lista;       // the commitment numbers, ascending, joined by ", "
    Dinheiro empenhado;  // committed less liquidated
    Dinheiro liquidado;  // liquidated less paid
    Dinheiro pago;
};

class TabelaII {
public:
    static QList<LinhaTabelaII> calcula(Conexao* conexao, const QDate& fim);
};
std::unique_ptr<Relatorio> CriaRelatorioTabelaII(const QList<LinhaTabelaII>& linhas);

// The bidding-process list TCEPELICITPROCESSO.XML.
class TabelaIII {
public:
    static QString nomeArquivo() { return QStringLiteral("TCEPELICITPROCESSO.XML"); }
    // The list in the year's data folder.
    static QString caminho();
    // The six fields, rows ordered by PROCESSO.
    static void defineCampos(ClientDataSet& cds);
    // Loads the list at `arquivo`; when there is none, creates it empty and
    // saves it at once.
    static void abre(ClientDataSet& cds, const QString& arquivo);
    // Saves the list over the file it was read from, only when nobody changed
    // that file since: otherwise raises ErroArquivoAlterado, writes nothing
    // and keeps the rows and their pending changes.
    static void salva(ClientDataSet& cds, const QString& arquivo);
    // What the user reads when another user changed the list meanwhile.
    static QString textoAlteradaPorOutro();
};
std::unique_ptr<Relatorio> CriaRelatorioTabelaIII(const ClientDataSet& cds);

// The three forms: created by the menu with `Tag` = the month.
class TTabelaRegional : public QDialog {
    Q_OBJECT
public:
    int Tag = 0;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnFechar = nullptr;

    // "Fechar", Esc and the title bar's close: modal result 2.
    void reject() override;

protected:
    TTabelaRegional(const Sessao& sessao, const QString& nome, const QString& caption, const QString& titulo,
                    const QString& nota, QWidget* parent);
    ClienteRelatorio cliente() const;
    void imprime(Relatorio& r, const QString& modelo);
    QVBoxLayout* m_corpo = nullptr;
    QHBoxLayout* m_botoes = nullptr;
    Sessao m_sessao;
};

class TTabela_I : public TTabelaRegional {
    Q_OBJECT
public:
    explicit TTabela_I(const Sessao& sessao, QWidget* parent = nullptr);
    QPushButton* BitBtn1 = nullptr;
    void BitBtn1Click();
};

class TTabela_II : public TTabelaRegional {
    Q_OBJECT
public:
    explicit TTabela_II(const Sessao& sessao, QWidget* parent = nullptr);
    QPushButton* BitBtn1 = nullptr;
    void BitBtn1Click();
};

class TTabela_III : public TTabelaRegional {
    Q_OBJECT
public:
    explicit TTabela_III(const Sessao& sessao, QWidget* parent = nullptr);
    ~TTabela_III() override;
    ClientDataSet cdsLicit;
    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;
    void FormShow();
    void btnOKClick();
    void Imprime();
    // Closes the form, asking first when rows typed since the last "&OK"
    // would be dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace vivez
