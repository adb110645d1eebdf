#pragma once
// The regional annex of commitments (`TFRMANEXO_EXTRA`): every commitment,
// liquidation and payment of the month, of budget, extra-budget or
// carried-over payable allocations, with its supplier and allocation.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <memory>

class QRadioButton;
class QPushButton;

namespace vivez {

class Conexao;

enum class TipoEmpenhoExtra { Orcamentario, ExtraOrcamentario, RestosAPagar };

struct LinhaAnexoExtra {
    int pkemp = 0;
    QString nempg;
    int numsub = 0;
    QDate datae;
    Dinheiro v, l, p;   // committed, liquidated, paid on that date
    QString tpem, insmf, nome, poder, orgao, unidade, funcao, subfuncao, programa, projativ, elemento, desdobro,
        vingrupo, vincodigo, produ;
};

class AnexoExtra {
public:
    // From the start of month `mes` (2 January for January) to its end.
    static QList<LinhaAnexoExtra> calcula(Conexao* conexao, int mes, int ano, TipoEmpenhoExtra tipo);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoExtra(const QList<LinhaAnexoExtra>& linhas);
// Its heading (`PPNOME`, the month text `PPMES`, such as "03 - Março") and signatures.
void PreencheAnexoExtra(Relatorio& r, const ClienteRelatorio& cliente, const QString& mesTexto);

class TFRMANEXO_EXTRA : public QDialog {
    Q_OBJECT
public:
    explicit TFRMANEXO_EXTRA(const Sessao& sessao, QWidget* parent = nullptr);
    int Tag = 0;
    QString mesTexto;   // the menu's month text, such as "03 - Março"

    QRadioButton* rdOrcamentario = nullptr;
    QRadioButton* rdExtra = nullptr;
    QRadioButton* rdRestos = nullptr;
    QPushButton* BTNIMPRIME = nullptr;
    void BTNIMPRIMEClick();

private:
    Sessao m_sessao;
};

} // namespace vivez
