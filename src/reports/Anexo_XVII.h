#pragma once
// Annexes TC-17 "RELAÇÃO ANALÍTICA DE RECEITA EXTRA-ORÇAMENTÁRIA" and TC-18
// "RELAÇÃO ANALÍTICA DE DESPESA EXTRA-ORÇAMENTÁRIA": per extra-budget
// account, the balance before the period, what was entered and written off
// in it, and the balance after it. Twin dialogs: "Só Inscrição" leaves the
// write-offs out.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <memory>

class QPushButton;
class QRadioButton;
class QGroupBox;

namespace vivez {

class Conexao;

struct ContaAnalitica {
    QString balco, titco;
    int empresa = 0;
    Dinheiro anterior, inscricao, baixa;
    Dinheiro atual;
};

class AnexoXVII {
public:
    // `receita`: TC-17 (revenue), else TC-18 (expense). `soInscricao`: the
    // "Só Inscrição" choice.
    static QList<ContaAnalitica> calcula(Conexao* conexao, bool receita, bool soInscricao, const QDate& inicio,
                                         const QDate& fim);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoXVII(bool receita, bool soInscricao,
                                                  const QList<ContaAnalitica>& contas);

// The dialog of both annexes.
class TFrmAnexo_XVII : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnexo_XVII(const Sessao& sessao, QWidget* parent = nullptr, bool receita = true);

    QString DTAINICIO;
    QString DTAFIM;
    int Tag = 0;

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbSoInscricao = nullptr;
    QRadioButton* rbInscricaoBaixa = nullptr;
    QPushButton* BitImprimir = nullptr;
    QPushButton* BitFechar = nullptr;

    // Prints, then closes the dialog (also after a failure).
    void BitImprimirClick();

private:
    Sessao m_sessao;
    bool m_receita;
};

class TFrmAnexo_XVIII : public TFrmAnexo_XVII {
    Q_OBJECT
public:
    explicit TFrmAnexo_XVIII(const Sessao& sessao, QWidget* parent = nullptr);
};

} // namespace vivez
